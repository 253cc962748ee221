/*
 * The pressable items a Menu drives through selected, unselected and activate. MenuItem holds the
 * state and the callback; MenuItemSprite shows one of up to three child images to match that
 * state, and MenuItemImage loads those images from files. MenuItemToggle holds several items,
 * shows one and steps to the next on each activation.
 */
#include "engine/widget/MenuItem.h"

#include "engine/node/Sprite.h"

namespace engine {

// --- MenuItem ---------------------------------------------------------------------------

std::unique_ptr<MenuItem> MenuItem::create(MenuCallback cb) {
    auto m = std::make_unique<MenuItem>();
    m->setCallback(std::move(cb));
    return m;
}

// The centre anchor is what Menu's align methods and MenuItemToggle count on when they place
// items.
MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Calling a copy also keeps the function alive if the callback destroys this item.
    MenuCallback cb = callback_;  // the callback may replace itself
    cb(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool on) { enabled_ = on; }
// In the parent's space, which is where Menu tests the touch.
Rect MenuItem::rect() const { return getBoundingBox(); }

// --- MenuItemSprite ---------------------------------------------------------------------

MenuItemSprite::MenuItemSprite() = default;

std::unique_ptr<MenuItemSprite> MenuItemSprite::create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                       std::unique_ptr<Node> disabled, MenuCallback cb) {
    auto m = std::make_unique<MenuItemSprite>();
    m->initWithImages(std::move(normal), std::move(selected), std::move(disabled), std::move(cb));
    return m;
}

std::unique_ptr<MenuItemSprite> MenuItemSprite::create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                       MenuCallback cb) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(cb));
}

// The setters may come in any order, since each refreshes the visibility. The result says whether
// there is a normal image.
bool MenuItemSprite::initWithImages(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                    std::unique_ptr<Node> disabled, MenuCallback cb) {
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setDisabledImage(std::move(disabled));
    setCallback(std::move(cb));
    return normal_ != nullptr;
}

namespace {
// Images sit with their lower left at the item's origin; their own position moves them.
Node* replaceImage(Node* self, Node* old, std::unique_ptr<Node> image) {
    if (old) self->removeChild(old);
    if (!image) return nullptr;
    image->setAnchorPoint({0, 0});
    return self->addChild(std::move(image));
}
}  // namespace

void MenuItemSprite::setNormalImage(std::unique_ptr<Node> image) {
    normal_ = replaceImage(this, normal_, std::move(image));
    // The normal image alone sets the item's size, and so its touch area; removing it leaves the
    // last size.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(std::unique_ptr<Node> image) {
    selectedImage_ = replaceImage(this, selectedImage_, std::move(image));
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(std::unique_ptr<Node> image) {
    disabled_ = replaceImage(this, disabled_, std::move(image));
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

// Exactly one image shows, if there is one to show. A disabled item without a disabled image falls
// back to the normal one, even while selected, and so does a selected item without a selected
// image.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

// --- MenuItemImage ----------------------------------------------------------------------

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     MenuCallback cb) {
    return create(normal, selected, "", std::move(cb));
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, MenuCallback cb) {
    auto m = std::make_unique<MenuItemImage>();
    // An empty path means no image for that state, not a sprite without a picture.
    m->initWithImages(Sprite::create(normal), selected.empty() ? nullptr : Sprite::create(selected),
                      disabled.empty() ? nullptr : Sprite::create(disabled), std::move(cb));
    return m;
}

// --- MenuItemToggle ---------------------------------------------------------------------

MenuItemToggle::MenuItemToggle() = default;

std::unique_ptr<MenuItemToggle> MenuItemToggle::createWithCallback(MenuCallback cb,
                                                                   std::vector<std::unique_ptr<MenuItem>> items) {
    auto t = std::make_unique<MenuItemToggle>();
    t->setCallback(std::move(cb));
    for (auto& i : items) t->addSubItem(std::move(i));
    return t;
}

void MenuItemToggle::addSubItem(std::unique_ptr<MenuItem> item) {
    if (!item) return;
    MenuItem* raw = addChild(std::move(item));
    items_.push_back(raw);
    // A late addition takes over the toggle's current enabled state.
    raw->setEnabled(enabled_);
    // Applied again so that the new item is hidden unless it is the current one, and so that the
    // first one added gives the toggle its size.
    setSelectedIndex(index_);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (items_.empty()) return;
    // Too large an index means the last item: 5 with three items becomes 2.
    if (index >= items_.size()) index = static_cast<unsigned>(items_.size() - 1);
    index_ = index;
    MenuItem* cur = items_[index_];
    for (MenuItem* i : items_) i->setVisible(i == cur);
    // The toggle takes the size of the item shown, so its touch area changes with it. An item of
    // 80 by 30 sits at (40, 15), its centre on the toggle's centre.
    Size s = cur->getContentSize();
    setContentSize(s);
    cur->setPosition(s.width / 2, s.height / 2);
}

// Steps before calling back, so the callback sees the new choice; with three items, 2 wraps to 0.
// Only the toggle's own callback runs, not that of the item inside.
void MenuItemToggle::activate() {
    if (!enabled_) return;
    if (!items_.empty()) setSelectedIndex(static_cast<unsigned>((index_ + 1) % items_.size()));
    MenuItem::activate();
}

// The highlight is passed on to the item on show.
void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* i = getSelectedItem()) i->selected();
}

// Menu calls this before activate, so the highlight leaves the old item before the index moves on.
void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* i = getSelectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // Hidden items are set too, so they are in the right state when their turn comes.
    for (MenuItem* i : items_) i->setEnabled(on);
}

}  // namespace engine
