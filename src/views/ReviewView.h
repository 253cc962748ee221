#pragma once
// The prompt asking for a store review, in three modes:
//   0 ... from the title once the review mission is achieved: agreeing only opens the page
//   1 ... from the title before that: agreeing also flags the review mission
//   2 ... after a long day at the machine: agreeing flags the closing-time review mission
// The flags become missions when the app next comes back to the foreground.
#include <memory>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

class Review : public engine::Layer {
public:
    static constexpr const char* kSheet = "00_Common_Review.plist";
    static constexpr int kModes = 3;
    static constexpr float kBaseWidth = 578;
    static constexpr float kBaseHeight = 1024;
    static constexpr uint8_t kDimOpacity = 198;
    static constexpr float kDimFadeIn = 0.4f;
    static constexpr float kPopTime = 0.5f;
    static constexpr float kPopPeriod = 0.5f;
    static constexpr float kCloseTime = 0.3f;
    static const engine::Color3B kReviewColour;   // (255, 0, 128)
    static const engine::Color3B kDeclineColour;  // (24, 180, 255)

    // Constructed and init()ed; setMode builds and pops the dialog. The caller places it at
    // the origin and adds it on top of the running scene.
    static std::unique_ptr<Review> create();
    Review();  // loads the sheet
    ~Review() override;
    bool init() override;

    // Builds the dialog for mode 0, 1 or 2; any other mode is shown as mode 0.
    void setMode(int mode);
    int getMode() const { return mode_; }
    // Shrinks away and removes itself (once).
    void CloseSelf();

    // The two buttons, as they call them.
    void pressReview();
    void pressDecline();

    static const char* textForMode(int mode);

    // For the tests.
    engine::Node* getBase() const { return base_; }
    engine::LayerColor* getDim() const { return dim_; }
    engine::Sprite* getDialog() const { return dialog_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::MenuItemSprite* getReviewButton() const { return reviewButton_; }
    engine::MenuItemSprite* getDeclineButton() const { return declineButton_; }
    bool isClosing() const { return closing_; }

private:
    std::unique_ptr<engine::Node> buttonImage(const char* base, const char* caption, const engine::Color3B& tint,
                                              bool pressed) const;

    engine::Node* base_ = nullptr;
    engine::LayerColor* dim_ = nullptr;
    engine::Sprite* dialog_ = nullptr;
    engine::Menu* menu_ = nullptr;
    int mode_ = 0;
    engine::MenuItemSprite* reviewButton_ = nullptr;
    engine::MenuItemSprite* declineButton_ = nullptr;
    bool closing_ = false;
};

using ReviewView = Review;
