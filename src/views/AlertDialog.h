#pragma once
// The card dialog shared by the exit dialog and the closing alert: a dimmed screen, a card
// that pops up from the centre with a message on a white band and a row of image buttons,
// and every touch swallowed while it is there. The first press disables the row, so a
// dialog answers exactly once; the callback given for the button runs at the next frame.
//
//   opening ..... dim to 204 in 1 s; card from scale 0.4, back-out, and fade-in in 0.25 s
//   closing ..... dim out in 0.4 s; card fades and shrinks (back-in) in 0.25 s; gone at 0.4 s
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class AlertDialog : public engine::Layer {
public:
    static constexpr const char* kSheet = "00_Common_Review.plist";
    static constexpr const char* kCard = "Common_Review_Bg.png";
    static constexpr const char* kMessageFont = "logotypejp_mp_b_1.1.ttf";
    static constexpr float kBaseSize = 578;
    static constexpr uint8_t kOverlayOpacity = 204;
    static constexpr float kOverlayFadeIn = 1.0f;
    static constexpr float kPopTime = 0.25f;
    static constexpr float kPopScale = 0.4f;
    static constexpr float kOverlayFadeOut = 0.4f;
    static constexpr float kRemoveAfter = 0.4f;
    static constexpr float kButtonPadding = 4;
    static constexpr float kButtonScale = 0.5f;
    static constexpr int kZCard = 9;
    static constexpr int kZBand = 10;
    static constexpr int kZContents = 16;

    AlertDialog();  // loads the sheet
    ~AlertDialog() override;  // lets go of the callbacks, unloads the sheet
    // Reads the visible size and swallows every touch from now on.
    bool init() override;

    // The texts are kept as given ("null" until then); only the message is shown.
    const std::string& getMessage() const { return message_; }
    const std::string& getYesText() const { return yes_; }
    const std::string& getNoText() const { return no_; }
    bool hasAction(int i) const { return i >= 0 && i < static_cast<int>(actions_.size()) && actions_[i]; }

    void createBase();
    void createMenu();

    // For the owner and the tests.
    engine::LayerColor* getOverlay() const { return overlay_; }
    engine::Node* getBase() const { return base_; }
    engine::Menu* getButtonBar() const { return bar_; }
    engine::Label* getMessageLabel() const { return messageLabel_; }
    engine::MenuItemSprite* getButton(int i) const {
        return i >= 0 && i < static_cast<int>(buttons_.size()) ? buttons_[i] : nullptr;
    }
    bool isAnswered() const { return answered_; }
    bool isClosing() const { return closing_; }

protected:
    struct Look {
        const char* baseName;
        float messageSize;
        float lineHeight;
    };
    virtual Look look() const = 0;
    // The buttons, left to right; each press handler calls press(i).
    virtual std::vector<std::unique_ptr<engine::MenuItemSprite>> makeButtons() = 0;

    void setTexts(const std::string& message, const std::string& yes, const std::string& no);
    void setActions(std::vector<std::function<void()>> actions);
    // The first press: the row goes dead and the button's callback is queued for the next
    // frame. False for any later press.
    bool answer(int i);
    void close();

    engine::Size size_;

private:
    std::string message_ = "null";
    std::string yes_ = "null";
    std::string no_ = "null";
    std::vector<std::function<void()>> actions_;
    std::shared_ptr<engine::EventListenerTouchOneByOne> blocker_;
    engine::LayerColor* overlay_ = nullptr;
    engine::Node* base_ = nullptr;
    engine::Menu* bar_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
    std::vector<engine::MenuItemSprite*> buttons_;
    bool answered_ = false;
    bool closing_ = false;
};
