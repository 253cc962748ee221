#pragma once
// The results panel that slides down over the play screen.
//
//   play form ......... medal graph, role table, config and exit buttons; the handle at its
//                       foot (tap or swipe up) closes it again
//   settlement form ... the same plus the results page of the visit: money figures, special
//                       prizes, the setting seal, mission achievement, lifetime games and a
//                       posting button, read from the visit before the scene settles it; the
//                       handle then opens the leave dialog, the panel never closes itself
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"

namespace engine {
class DrawNode;
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

class EstimatePanel;
class EventListenerGesture;
class RolePanel;

class SwipeDelegate {
public:
    virtual ~SwipeDelegate() = default;
    virtual void swipeClose() {}
    // The panel has slid away; the owner removes it.
    virtual void swipeClosed() = 0;
    virtual void showPause() {}
    virtual void showAlertExit() {}
    virtual void showConfigView() {}
    virtual void Social() {}
};

// Extremes of the medal log.
class Converter {
public:
    static int max(const std::vector<int>& v) {
        int m = INT_MIN;
        for (int x : v) m = x > m ? x : m;
        return m;
    }
    static int min(const std::vector<int>& v) {
        int m = INT_MAX;
        for (int x : v) m = x < m ? x : m;
        return m;
    }
};

// The scale of the medal graph, kept apart from the drawing so it can be checked by value.
struct GraphScale {
    int top = 1000;     // medals at the top edge, a whole number of thousands
    int bottom = 1000;  // medals below zero at the bottom edge
    float scale = 0.14f;  // points per medal
    float zero = 140;     // height of the zero line

    static constexpr float kHeight = 280;
    static GraphScale of(const std::vector<int>& log);
    // x of sample i of n along the 544-point plot (8 to 552).
    static float xOf(int i, int n);
};

class SwipeView : public engine::Layer {
public:
    static constexpr const char* kSheet = "05_Swipe.plist";
    static constexpr const char* kFont = "OmePlus-mid_min.ttf";
    static constexpr const char* kSealFont = "Virgo-Regular.ttf";
    // The day's payout on the results page, named apart from the estimate's 期待機械割.
    static constexpr const char* kRateCaption = "本日の機械割：";
    static constexpr float kPanelWidth = 576;
    static constexpr float kPanelHeight = 1024;
    static constexpr float kPageWidth = 560;
    static constexpr float kPageHeight = 280;
    static constexpr float kHang = 332;  // the closed panel's foot shows this far down
    static constexpr float kOpenTime = 0.6f;
    static constexpr float kOpenPeriod = 0.8f;
    static constexpr float kCloseTime = 0.3f;
    static constexpr float kClosePeriod = 0.88f;
    static constexpr float kCoverFadeIn = 0.4f;
    static constexpr uint8_t kCoverOpacity = 198;
    static constexpr uint8_t kPanelStartOpacity = 204;
    static constexpr float kHandleDelay = 0.5f;
    static constexpr int kZPanel = 10;
    static constexpr int kZCover = 9;
    static constexpr int kZHandle = 8;
    static constexpr int kZBorder = 8;
    static constexpr int kZRoleTable = 1024;
    static constexpr float kEstimateY = 387;  // centre of the setting estimate
    static constexpr int kZFront = 2147483647;
    static constexpr int kZBehind = 2147483646;
    // A damaged medal log could ask for millions of grid lines; real visits stay far below.
    static constexpr int kMaxGridLines = 1000;

    // Constructed and init()ed; the caller sets the delegate right after.
    static std::unique_ptr<SwipeView> create(bool settlement);
    SwipeView();  // loads the sheet
    ~SwipeView() override;
    bool init() override { return init(false); }
    bool init(bool settlement);

    void setDelegate(SwipeDelegate* d) { delegate_ = d; }
    SwipeDelegate* getDelegate() const { return delegate_; }

    void CreateBase();
    void createPanelGlaph();
    void createPanelResult();

    // 1,234,567 and -1,234; nothing added between -999 and 999.
    static std::string formatNumber(long long n);

    // Slides the panel away (play form only) and reports swipeClosed; the argument is unused.
    void Swipe_Close(float);
    // Asks the owner to close (once).
    void CloseSelf(float);

    // Brings the graph (0) or the results page (1) to the front; the other one is hidden, so
    // nothing of it shows through or beside the translucent page in front.
    void showPage(int page);
    // The seal comes off and the setting shows.
    void openSeal();

    // --- for the owner and the tests -------------------------------------------------------
    bool isSettlement() const { return settlement_; }
    bool isClosing() const { return closing_; }
    engine::Node* getPanel() const { return panel_; }
    engine::LayerColor* getCover() const { return cover_; }
    // (not getHandle: that is the node's own handle)
    engine::Sprite* getHandleSprite() const { return handle_; }
    const std::shared_ptr<EventListenerGesture>& getHandleListener() const { return handleListener_; }
    const std::shared_ptr<EventListenerGesture>& getSealListener() const { return sealListener_; }
    engine::LayerColor* getGraphPage() const { return graphPage_; }
    engine::LayerColor* getResultPage() const { return resultPage_; }
    engine::DrawNode* getGraph() const { return graph_; }
    const GraphScale& getGraphScale() const { return graphScale_; }
    RolePanel* getRolePanel() const { return rolePanel_; }
    EstimatePanel* getEstimatePanel() const { return estimatePanel_; }
    engine::MenuItemSprite* getConfigButton() const { return configButton_; }
    engine::MenuItemSprite* getExitButton() const { return exitButton_; }
    engine::MenuItemSprite* getTweetButton() const { return tweetButton_; }
    engine::MenuItemSprite* getTabLeft() const { return tabLeft_; }
    engine::MenuItemSprite* getTabRight() const { return tabRight_; }
    engine::Label* getResultText() const { return resultText_; }
    engine::Label* getMoneyText() const { return moneyText_; }
    engine::Label* getMedalText() const { return medalText_; }
    engine::Label* getInOutText() const { return inOutText_; }
    engine::Label* getPrizeText() const { return prizeText_; }
    engine::Label* getMissionText() const { return missionText_; }
    engine::Label* getAllGameText() const { return allGameText_; }
    int getPrizeCount() const { return prizes_; }
    engine::Sprite* getSealBase() const { return sealBase_; }
    engine::Sprite* getSeal() const { return seal_; }
    engine::Label* getSealNumber() const { return sealNumber_; }
    // Grid labels of the graph, top first then bottom, as drawn.
    const std::vector<engine::Label*>& getGridLabels() const { return gridLabels_; }
    // The data line's points (the first on the zero line at the left edge).
    const std::vector<engine::Vec2>& getGraphPoints() const { return points_; }

private:
    void createButtons();
    void createHandle();
    void createSeal(int setting);
    void onHandleGesture();
    // The panel has slid away: gone, and nothing of it is reachable any more.
    void dropPanel();
    std::unique_ptr<engine::Label> text(const std::string& s, float size, engine::TextHAlignment align,
                                        float lineHeight) const;

    SwipeDelegate* delegate_ = nullptr;
    bool settlement_ = false;
    bool closing_ = false;
    bool closeAsked_ = false;
    engine::Size size_;
    std::shared_ptr<engine::EventListenerTouchOneByOne> blocker_;
    std::shared_ptr<EventListenerGesture> handleListener_;
    std::shared_ptr<EventListenerGesture> sealListener_;

    engine::Node* panel_ = nullptr;
    engine::LayerColor* cover_ = nullptr;
    engine::Sprite* handle_ = nullptr;
    engine::LayerColor* graphPage_ = nullptr;
    engine::LayerColor* resultPage_ = nullptr;
    engine::DrawNode* graph_ = nullptr;
    GraphScale graphScale_;
    std::vector<engine::Vec2> points_;
    std::vector<engine::Label*> gridLabels_;
    RolePanel* rolePanel_ = nullptr;
    engine::Menu* buttons_ = nullptr;
    EstimatePanel* estimatePanel_ = nullptr;
    engine::MenuItemSprite* configButton_ = nullptr;
    engine::MenuItemSprite* exitButton_ = nullptr;
    engine::MenuItemSprite* tweetButton_ = nullptr;
    engine::MenuItemSprite* tabLeft_ = nullptr;
    engine::MenuItemSprite* tabRight_ = nullptr;
    engine::Label* resultText_ = nullptr;
    engine::Label* moneyText_ = nullptr;
    engine::Label* medalText_ = nullptr;
    engine::Label* inOutText_ = nullptr;
    engine::Label* prizeText_ = nullptr;
    engine::Label* missionText_ = nullptr;
    engine::Label* allGameText_ = nullptr;
    int prizes_ = 0;
    engine::Sprite* sealBase_ = nullptr;
    engine::Sprite* seal_ = nullptr;
    engine::Label* sealNumber_ = nullptr;
    int sealSetting_ = 0;
    int sealGames_ = 0;
};
