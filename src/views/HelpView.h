#pragma once
// The manual: six pages leafed through sideways (information, four pictures, credits),
// closed by a light tap anywhere but on a credits link button.
#include <memory>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class PageView;
}  // namespace engine

class Help : public engine::Layer {
public:
    static constexpr const char* kSheet = "00_Common_Help.plist";
    static constexpr const char* kCreditsSheet = "00_Common_Twitter.plist";
    static constexpr const char* kIcon = "img/Icon/Icon_PALMORA.png";
    static constexpr int kPageCount = 6;
    static constexpr int kTapThreshold = 16;  // points along x or y that make a touch a drag
    static constexpr float kCardWidth = 498;
    static constexpr float kCardHeight = 754;
    static constexpr float kCardRaise = 16;
    static constexpr float kIndicatorY = 102;
    static constexpr float kCounterY = 166;
    static constexpr uint8_t kDimOpacity = 198;
    static constexpr float kDimFadeIn = 0.4f;
    static constexpr float kOpenTime = 0.3f;
    static constexpr float kOpenPeriod = 0.64f;
    static constexpr float kCloseTime = 0.3f;

    // Constructed and init()ed: the opening is running. The title adds it at z-order 4096.
    static std::unique_ptr<Help> create();
    Help();  // loads both sheets
    ~Help() override;
    bool init() override;

    void CreateBase();
    void CreatePageView();
    void startAnm();
    // Slides out and removes itself (once).
    void CloseSelf();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // For the tests.
    engine::PageView* getPageView() const { return pageView_; }
    engine::LayerColor* getDim() const { return dim_; }
    engine::Menu* getCreditsMenu() const { return creditsMenu_; }
    const std::shared_ptr<engine::EventListenerTouchOneByOne>& getTouchListener() const { return listener_; }
    bool isMoved() const { return moved_; }
    bool isClosing() const { return closing_; }

private:
    std::unique_ptr<engine::Node> createPage(int number);
    void fillInformation(engine::Node* page);
    void fillPicture(engine::Node* page, int picture);
    void fillCredits(engine::Node* page);

    engine::Size size_;
    engine::LayerColor* dim_ = nullptr;
    int pageCount_ = kPageCount;
    engine::PageView* pageView_ = nullptr;
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
    int threshold_ = kTapThreshold;
    engine::Vec2 start_;
    engine::Vec2 current_;
    bool moved_ = false;
    engine::Menu* creditsMenu_ = nullptr;
    bool closing_ = false;
};

using HelpView = Help;
