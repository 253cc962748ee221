#pragma once
// The prize counter: an empty lineup slot and a hint that new goods may arrive. It spends
// nothing; special prizes only accumulate.
#include <memory>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
}  // namespace engine

class TradeShopDelegate {
public:
    virtual ~TradeShopDelegate() = default;
    // At once when the close button is pressed (the view then slides out by itself).
    virtual void didCloseTradeShop() {}
};

class TradeShop : public engine::Layer {
public:
    static constexpr int kZOnTitle = 2048;
    static constexpr const char* kSheet = "Ex_TradeShop.plist";
    static constexpr const char* kBackground = "Trade_Bg.png";
    static constexpr const char* kCloseImage = "Trade_Btn_CLOSE.png";
    static constexpr const char* kHint = "表示アイテムを全部入手すると\n次のラインナップが入荷するかも…？";
    static constexpr float kPanelWidth = 578;
    static constexpr float kPanelHeight = 1024;
    static constexpr float kSlotSize = 120;
    static constexpr uint8_t kDimOpacity = 229;
    static constexpr float kButtonStartY = -240;
    static constexpr float kButtonY = -364;

    // What the title's openTradeShop does: "SE_BTN_NORMAL_002", "CV_TIK_PLAY", then the view
    // with `delegate` added to `title` at z-order 2048. Returns it (owned by `title`).
    static TradeShop* open(engine::Node* title, TradeShopDelegate* delegate);

    static std::unique_ptr<TradeShop> create(TradeShopDelegate* delegate);
    TradeShop();            // loads the sheet
    ~TradeShop() override;  // unloads it and purges cached textures
    bool init() override;
    void setDelegate(TradeShopDelegate* d) { delegate_ = d; }

    // The close button: tells the delegate at once, slides out, removed after 1.1 s. Once.
    void CloseSelf();

    bool isClosing() const { return closing_; }
    engine::LayerColor* getDim() const { return dim_; }
    engine::Node* getPanel() const { return panel_; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton_; }

private:
    TradeShopDelegate* delegate_ = nullptr;
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
    engine::Size size_;
    engine::LayerColor* dim_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItemSprite* closeButton_ = nullptr;
    bool closing_ = false;
};
