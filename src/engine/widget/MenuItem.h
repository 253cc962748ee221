#pragma once
// Pressable items of a Menu. The menu tracks the finger: an item shows its selected image
// while the finger is on it and calls back when the finger is lifted on it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/Node.h"

namespace engine {

class MenuItem;
// The sender is the item pressed.
using MenuCallback = std::function<void(Node* sender)>;

class MenuItem : public Node {
public:
    static std::unique_ptr<MenuItem> create(MenuCallback callback = nullptr);
    MenuItem();

    virtual void activate();  // calls back when enabled
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    // The item's box in its parent's space (what the menu hit-tests).
    Rect rect() const;

protected:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Three images: normal, selected (while pressed; normal when absent) and disabled (normal
// when absent). The item's size is the normal image's; images are anchored at its lower left.
class MenuItemSprite : public MenuItem {
public:
    static std::unique_ptr<MenuItemSprite> create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                  std::unique_ptr<Node> disabled = nullptr,
                                                  MenuCallback callback = nullptr);
    static std::unique_ptr<MenuItemSprite> create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                  MenuCallback callback);
    static std::unique_ptr<MenuItemSprite> create(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected,
                                                  std::nullptr_t) {
        return create(std::move(normal), std::move(selected), std::unique_ptr<Node>(), MenuCallback());
    }
    MenuItemSprite();
    bool initWithImages(std::unique_ptr<Node> normal, std::unique_ptr<Node> selected, std::unique_ptr<Node> disabled,
                        MenuCallback callback);

    void setNormalImage(std::unique_ptr<Node> image);
    void setSelectedImage(std::unique_ptr<Node> image);
    void setDisabledImage(std::unique_ptr<Node> image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateImagesVisibility();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// The same from image files ("" for none).
class MenuItemImage : public MenuItemSprite {
public:
    static std::unique_ptr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                                 MenuCallback callback = nullptr);
    static std::unique_ptr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                                 const std::string& disabledImage, MenuCallback callback = nullptr);
};

// Cycles through sub items on each press (the callback sees the new index).
class MenuItemToggle : public MenuItem {
public:
    static std::unique_ptr<MenuItemToggle> createWithCallback(MenuCallback callback,
                                                              std::vector<std::unique_ptr<MenuItem>> items);
    template <class... I>
    static std::unique_ptr<MenuItemToggle> createWithCallback(MenuCallback callback, std::unique_ptr<I>... items) {
        std::vector<std::unique_ptr<MenuItem>> v;
        (v.push_back(std::unique_ptr<MenuItem>(std::move(items))), ...);
        return createWithCallback(std::move(callback), std::move(v));
    }
    MenuItemToggle();

    void addSubItem(std::unique_ptr<MenuItem> item);
    MenuItem* getSubItem(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    size_t getSubItemCount() const { return items_.size(); }
    MenuItem* getSelectedItem() const { return getSubItem(index_); }
    unsigned getSelectedIndex() const { return index_; }
    void setSelectedIndex(unsigned index);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<MenuItem*> items_;
    unsigned index_ = 0;
};

}  // namespace engine
