#pragma once
// A container of menu items with its own swallowing touch listener. Items are positioned in
// the menu's space; the menu sits at (0, 0) with its lower left at its position.
#include <memory>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"
#include "engine/widget/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static std::unique_ptr<Menu> create();
    template <class... I>
    static std::unique_ptr<Menu> create(std::unique_ptr<I>... items) {
        std::vector<std::unique_ptr<MenuItem>> v;
        (v.push_back(std::unique_ptr<MenuItem>(std::move(items))), ...);
        return createWithArray(std::move(v));
    }
    static std::unique_ptr<Menu> createWithArray(std::vector<std::unique_ptr<MenuItem>> items);
    Menu();
    ~Menu() override;

    template <class T>
    T* addItem(std::unique_ptr<T> item, int z = 0, int tag = INVALID_TAG) {
        return addChild(std::move(item), z, tag);
    }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Lays the items out in a row (or column) centred on the menu's origin.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    MenuItem* getSelectedItem() const;
    const std::shared_ptr<EventListenerTouchOneByOne>& getTouchListener() const { return listener_; }

    void onEnter() override;
    void onExit() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItem* itemForTouch(const Touch* touch) const;

    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    NodeHandle selected_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
