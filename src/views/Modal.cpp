/*
 * Builds the parts an overlay is assembled from. The two node builders return theirs unparented
 * and at opacity 0, so the caller must add each one and run its fade.
 */
#include "views/Modal.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Layer.h"

using namespace engine;

namespace modal {

std::unique_ptr<LayerColor> createDim(const Size& visible) {
    // A visible width of 640 keeps w at 768 and puts x at -64, an equal overhang on both sides;
    // 900 gives w = 900 and x = 0.
    const float w = std::max(768.0f, visible.width), h = std::max(1024.0f, visible.height);
    auto dim = LayerColor::create(Color4B{0, 0, 0, 255}, w, h);
    dim->setPosition((visible.width - w) / 2, (visible.height - h) / 2);
    dim->setOpacity(0);
    return dim;
}

std::unique_ptr<Node> createPanel(const Size& size, const Vec2& anchor) {
    auto panel = Node::create();
    panel->setContentSize(size);
    panel->setAnchorPoint(anchor);
    panel->setCascadeOpacityEnabled(true);
    panel->setOpacity(0);
    return panel;
}

std::shared_ptr<EventListenerTouchOneByOne> blockTouches(Node* owner) {
    auto blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Swallowing applies only to a touch that was claimed, hence the constant true.
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, owner);
    markFocusScope(owner);
    return blocker;
}

}  // namespace modal
