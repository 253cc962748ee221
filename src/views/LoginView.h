#pragma once
// The login-bonus announcement: a modal panel over the title that tells the player today's
// 500 auto-turbo games have been granted. The close button becomes pressable after 2.3 s.
#include <memory>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
}  // namespace engine

class LoginDelegate {
public:
    virtual ~LoginDelegate() = default;
    virtual void LoginBeginClosing() {}
    // Once, when the view closes.
    virtual void LoginClosed() {}
};

class LoginView : public engine::Layer {
public:
    static constexpr int kZOnTitle = 8192;
    static constexpr const char* kCloseImage = "Common_Btn_CLOSE.png";
    static constexpr const char* kSound = "SE_LOGIN";
    static constexpr float kPanelWidth = 578;
    static constexpr float kPanelHeight = 1024;
    static constexpr float kDimFadeIn = 0.8f;
    static constexpr uint8_t kDimOpacity = 163;
    static constexpr uint8_t kDimOpacityLit = 204;
    static constexpr float kPanelFadeIn = 0.4f;
    static constexpr float kPanelMove = 0.6f;
    static constexpr float kPanelPeriod = 0.8f;
    static constexpr float kBarAt = 1.2f;
    static constexpr float kHeadingsAt = 1.7f;
    static constexpr float kTextsAt = 2.3f;
    static constexpr float kCloseFade = 0.3f;
    static constexpr uint8_t kFaded = 178;
    // The bar's own ornament (it is full width before its lines fade in) and the plate
    // the two white headings come to rest on, over the title's orange logo.
    static constexpr const char* kBandImage = "Common_Login_Band.png";
    static constexpr const char* kPlateImage = "Common_Login_Plate.png";
    static constexpr float kPlateFromY = 560;
    static constexpr float kPlateY = 614;

    // The title's daily check: when the bonus is due, grants it (saved at once), then
    // creates the view with `delegate` and adds it to `title` at z-order 8192. Returns the
    // view (owned by `title`), or null when no bonus was due.
    static LoginView* checkLogin(engine::Node* title, LoginDelegate* delegate);

    static std::unique_ptr<LoginView> create(LoginDelegate* delegate);
    bool init() override;
    void setDelegate(LoginDelegate* d) { delegate_ = d; }

    // The close button: fades everything out, removes the view after 0.3 s and calls
    // LoginClosed() of the delegate. Once only.
    void CloseSelf();

    bool isClosing() const { return closing_; }
    engine::LayerColor* getDim() const { return dim_; }
    engine::Node* getPanel() const { return panel_; }
    engine::LayerColor* getBar() const { return bar_; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton_; }

private:
    void showBar();
    void showHeadings();
    void showTexts();

    LoginDelegate* delegate_ = nullptr;
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
    engine::Size size_;
    engine::LayerColor* dim_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Label* heading1_ = nullptr;
    engine::Label* heading2_ = nullptr;
    engine::LayerColor* bar_ = nullptr;
    engine::Node* band_ = nullptr;
    engine::Node* plate_ = nullptr;
    engine::Label* text1_ = nullptr;
    engine::Label* text2_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItemSprite* closeButton_ = nullptr;
    bool closing_ = false;
};
