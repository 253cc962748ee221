#include "ui/FocusRing.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Sprite.h"

using namespace engine;

Size FocusRing::screenSize(const Node* button, const Size& s) {
    float sx = 1, sy = 1;
    for (const Node* n = button; n; n = n->getParent()) {
        sx *= std::fabs(n->getScaleX());
        sy *= std::fabs(n->getScaleY());
    }
    return {s.width * sx, s.height * sy};
}

std::unique_ptr<FocusRing> FocusRing::create(Node* button, const Rect& box) {
    auto ring = std::make_unique<FocusRing>();
    if (!button || !ring->initFor(button, box)) return nullptr;
    return ring;
}

bool FocusRing::initFor(Node* button, const Rect& box) {
    if (!Node::init() || box.size.width <= 0 || box.size.height <= 0) return false;
    box_ = box;
    setAnchorPoint({0.5f, 0.5f});
    setPosition(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    setCascadeOpacityEnabled(true);
    layOut(button);
    // A dialog that pops in grows its buttons: the ring follows their size on screen.
    scheduleUpdate();
    runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(kPulse, kPulseLow), FadeTo::create(kPulse, 255))));
    return true;
}

void FocusRing::update(float) {
    if (Node* button = getParent()) {
        const Size on = screenSize(button, box_.size);
        if (std::fabs(on.width - laidOut_.width) > 0.5f || std::fabs(on.height - laidOut_.height) > 0.5f)
            layOut(button);
    }
}

void FocusRing::layOut(Node* button) {
    const Size& own = box_.size;
    const Size on = screenSize(button, own);
    laidOut_ = on;
    removeAllChildren();
    if (on.width < 1 || on.height < 1) return;  // not drawn yet at this size

    // Drawn at the picture's own scale whatever the button's, so the line keeps its weight.
    const float pad = kInset + kClear;
    const float w = on.width + 2 * pad, h = on.height + 2 * pad;
    setContentSize({w, h});
    setScaleX(own.width / on.width);
    setScaleY(own.height / on.height);

    const float c = kCorner, mid = kImageSize - 2 * kCorner;
    const float innerW = std::max(0.0f, w - 2 * c), innerH = std::max(0.0f, h - 2 * c);
    // Rects in the picture's pixels from its top left; places in the ring's points from its
    // bottom left.
    struct Piece {
        float rx, ry, rw, rh;  // source
        float x, y, sw, sh;    // lower left and stretch
    };
    const Piece pieces[] = {
        {0, 0, c, c, 0, h - c, 1, 1},                                // top left
        {c, 0, mid, c, c, h - c, innerW / mid, 1},                   // top
        {kImageSize - c, 0, c, c, w - c, h - c, 1, 1},               // top right
        {0, c, c, mid, 0, c, 1, innerH / mid},                       // left
        {kImageSize - c, c, c, mid, w - c, c, 1, innerH / mid},      // right
        {0, kImageSize - c, c, c, 0, 0, 1, 1},                       // bottom left
        {c, kImageSize - c, mid, c, c, 0, innerW / mid, 1},          // bottom
        {kImageSize - c, kImageSize - c, c, c, w - c, 0, 1, 1},      // bottom right
    };
    for (const Piece& p : pieces) {
        if (p.sw <= 0 || p.sh <= 0) continue;
        auto s = Sprite::create(kImage, Rect{p.rx, p.ry, p.rw, p.rh});
        if (!s) return;
        s->setAnchorPoint({0, 0});
        s->setPosition(p.x, p.y);
        s->setScaleX(p.sw);
        s->setScaleY(p.sh);
        addChild(std::move(s));
    }
}

void FocusRing::install() {
    Director::getInstance()->getEventDispatcher()->getKeyFocus().setRingMaker(
        [](Node* button, const Rect& box) -> std::unique_ptr<Node> { return FocusRing::create(button, box); });
}
