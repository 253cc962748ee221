/*
 * Turns one touch at a time into a press on a menu item. The listener made in the constructor
 * feeds the onTouch methods: began picks the item under the finger, moved shifts the highlight,
 * ended activates what is still highlighted, cancelled only clears it. tracking_ and selected_
 * carry the press between these calls. The align methods place the children in a centred row or
 * column.
 */
#include "engine/widget/Menu.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

std::unique_ptr<Menu> Menu::create() { return std::make_unique<Menu>(); }

std::unique_ptr<Menu> Menu::createWithArray(std::vector<std::unique_ptr<MenuItem>> items) {
    auto m = std::make_unique<Menu>();
    int z = 0;
    // Null entries are dropped; all others share one z.
    for (auto& i : items)
        if (i) m->addChild(std::move(i), z);
    return m;
}

Menu::Menu() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

Menu::~Menu() = default;

void Menu::onEnter() { Layer::onEnter(); }

void Menu::onExit() {
    // Leaving the scene in mid-press must not leave an item highlighted. The null is fine because
    // onTouchCancelled does not use its argument.
    if (tracking_) onTouchCancelled(nullptr);
    Layer::onExit();
}

void Menu::setEnabled(bool on) { enabled_ = on; }

// A handle is looked up instead of keeping a pointer, so an item destroyed during a press gives
// null.
MenuItem* Menu::getSelectedItem() const { return dynamic_cast<MenuItem*>(NodeRegistry::lookup(selected_)); }

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Item rectangles are in the menu's space, so the touch is converted to it first.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    const auto& kids = sortedChildren();
    // Front-most first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is being tracked.
    if (!enabled_ || tracking_) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selected_ = item->getHandle();
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    // Switching the menu off in mid-press drops the highlight but keeps tracking, so the press can
    // resume if it is switched on again.
    MenuItem* now = enabled_ ? itemForTouch(touch) : nullptr;
    MenuItem* was = getSelectedItem();
    if (now == was) return;
    if (was) was->unselected();
    selected_ = now ? now->getHandle() : NodeHandle{};
    if (now) now->selected();
}

void Menu::onTouchEnded(Touch*) {
    if (!tracking_) return;
    // The press is cleared before activate, as the callback may change or remove the menu; no
    // member is read after it.
    tracking_ = false;
    MenuItem* item = getSelectedItem();
    selected_ = {};
    if (!item) return;
    item->unselected();
    // A press on a menu that was switched off meanwhile, or on an item that left it, does nothing.
    if (enabled_ && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    tracking_ = false;
    if (MenuItem* item = getSelectedItem()) item->unselected();
    selected_ = {};
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    auto kids = getChildren();
    // Starting at minus one padding leaves gaps only between items. Widths 40 and 60 with padding
    // 5 total 105, so the centres land at -32.5 and 22.5. This assumes centred anchors, as
    // MenuItem sets; hidden children take up room too.
    float width = -padding;
    for (Node* c : kids) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : kids) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    auto kids = getChildren();
    float height = -padding;
    for (Node* c : kids) height += c->getContentSize().height * c->getScaleY() + padding;
    // The first item goes on top: heights 20 and 30 with padding 5 put the centres at 17.5 and
    // -12.5.
    float y = height / 2;
    for (Node* c : kids) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

}  // namespace engine
