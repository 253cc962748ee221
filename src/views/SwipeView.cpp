#include "views/SwipeView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/AudioManager.h"
#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/DrawNode.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "machine/Visit.h"
#include "platform/NativeBridge.h"
#include "ui/EventListenerGesture.h"
#include "ui/MenuItemUtils.h"
#include "views/EstimatePanel.h"
#include "views/Modal.h"
#include "views/RolePanel.h"

using namespace engine;

namespace {

constexpr const char* kHandleUp = "Swipe_Trigger_Image_UP.png";
constexpr const char* kHandleDown = "Swipe_Trigger_Image_DOWN.png";

// Plot of the graph page: x from 8 to 552, grid lines from 24 so the labels fit at 16.
constexpr float kPlotLeft = 8;
constexpr float kPlotRight = 552;
constexpr float kPlotWidth = kPlotRight - kPlotLeft;
constexpr float kGridLeft = 24;
constexpr float kGridLabelX = 16;
// Half widths of the lines: 0.5 for the grid, 0.4 for the data line.
constexpr float kThinRadius = 0.25f;
constexpr float kDataRadius = 0.2f;
// A line thinner than a pixel falls between the pixel centres: grid lines vanish and the
// data line breaks into dashes. Every line is at least a little over one pixel wide.
constexpr float kMinPixels = 1.1f;
const Color4F kThinColour{1, 1, 1, 0.24f};
const Color4F kDataColour{1, 1, 1, 0.8f};

// Raises a half width until the line covers 1.1 pixels. At a content scale of 1 both radii become
// 0.55, at 2 both become 0.275, and at 3 the minimum of about 0.18 leaves them as they are. A
// scale of 0 or less counts as 1.
float hairline(float radius) {
    const float pixelsPerPoint = Director::getInstance()->getContentScale();
    return std::max(radius, kMinPixels / 2 / (pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f));
}


// A frame of a loaded sheet, else an image file of that name.
std::unique_ptr<Sprite> picture(const std::string& name) {
    if (SpriteFrameCache::getInstance()->findFrame(name)) return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}

// Pages are anchored at the middle of their top edge, so the y passed to setPosition() is where
// the page begins and it extends downwards from there.
std::unique_ptr<LayerColor> page(const Color4B& colour) {
    auto p = LayerColor::create(colour, SwipeView::kPageWidth, SwipeView::kPageHeight);
    p->setIgnoreAnchorPointForPosition(false);
    p->setAnchorPoint({0.5f, 1.0f});
    return p;
}

// The arguments go to snprintf as they are: strings must be passed as c_str(), and a long long
// needs %lld. Text beyond 511 bytes is cut off.
std::string format(const char* fmt, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Gives only the plus sign; a negative number prints its own minus and 0 stays bare.
const char* plusWhenAbove0(long long v) { return v > 0 ? "+" : ""; }

}  // namespace

// --- the graph's scale ------------------------------------------------------------------------

GraphScale GraphScale::of(const std::vector<int>& log) {
    // Thousands above and below zero, in single precision as the figures were always drawn;
    // at least one thousand each way. A log without its starting 0 (only a damaged file has
    // one) could leave a side at or below zero: it gets the thousand too.
    const int hi = log.empty() ? 0 : Converter::max(log);
    const int lo = log.empty() ? 0 : Converter::min(log);
    auto thousands = [](double medals) {
        const double t = std::ceil(static_cast<float>(medals) / 1000.0f) * 1000.0;
        // Rounding the largest int up to a full thousand passes the int range, so the value is
        // capped before the cast.
        return t <= 0 ? 1000 : static_cast<int>(std::min(t, 2.0e9));
    };
    GraphScale g;
    g.top = thousands(hi);
    // The magnitude is taken as a double because the smallest int has no positive counterpart.
    g.bottom = thousands(std::fabs(static_cast<double>(lo)));
    // Added as doubles, since two capped sides together exceed an int.
    g.scale = kHeight / static_cast<float>(static_cast<double>(g.top) + g.bottom);
    g.zero = g.scale * static_cast<float>(g.bottom);
    return g;
}

// Spreads samples 0 to n - 1 evenly over the plot: with n = 5, sample 2 lies at 8 + 2 * 544 / 4 =
// 280. n must be at least 2, or the division is by zero.
float GraphScale::xOf(int i, int n) {
    return kPlotLeft + static_cast<float>(i) * kPlotWidth / static_cast<float>(n - 1);
}

// --- creation ---------------------------------------------------------------------------------

std::unique_ptr<SwipeView> SwipeView::create(bool settlement) {
    auto v = std::make_unique<SwipeView>();
    if (!v->init(settlement)) return nullptr;
    return v;
}

// The sheet is loaded ahead of init(), where picture() looks for frames before it falls back to
// image files.
SwipeView::SwipeView() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

SwipeView::~SwipeView() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool SwipeView::init(bool settlement) {
    if (!Layer::init()) return false;
    settlement_ = settlement;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);

    // Nothing under the panel can be pressed while it is there.
    blocker_ = modal::blockTouches(this);

    CreateBase();

    const float w = size_.width;
    // CreateBase() leaves the panel hanging at the top of the screen; from there it drops to y = 0
    // while it fades to full opacity.
    panel_->runAction(Spawn::create(EaseElasticOut::create(MoveTo::create(kOpenTime, {w / 2, 0}), kOpenPeriod),
                                    FadeTo::create(kOpenTime, 255)));
    cover_->runAction(FadeTo::create(kCoverFadeIn, kCoverOpacity));
    scheduleOnce(
        [this](float) {
            // The close may have begun before the delay is over, and a panel on its way out must
            // not get its handle back.
            if (handleListener_ && !closing_) handleListener_->setEnabled(true);
        },
        kHandleDelay, "handleOn");
    return true;
}

void SwipeView::CreateBase() {
    const float w = size_.width, h = size_.height;

    cover_ = addChild(modal::createDim(size_), kZCover);

    auto panel = Node::create();
    panel->setContentSize({kPanelWidth, kPanelHeight});
    panel->setAnchorPoint({0.5f, 0});
    panel->setPosition(w / 2, h - kHang);
    panel->setOpacity(kPanelStartOpacity);
    panel->setCascadeOpacityEnabled(true);
    panel_ = addChild(std::move(panel), kZPanel);

    auto backing = LayerColor::create(Color4B{0, 0, 0, 163}, kPanelWidth, 824);
    backing->setPosition(0, 240);
    panel_->addChild(std::move(backing));
    for (float x : {0.0f, kPanelWidth - 4}) {
        auto border = LayerColor::create(Color4B{0, 150, 255, 255}, 4, 824);
        border->setPosition(x, 240);
        panel_->addChild(std::move(border), kZBorder);
    }

    auto roles = RolePanel::create();
    roles->setIgnoreAnchorPointForPosition(false);
    roles->setAnchorPoint({0.5f, 0.5f});
    roles->setPosition(288, 504);
    rolePanel_ = panel_->addChild(std::move(roles), kZRoleTable);

    // The setting estimate, in the free band between the role table and the buttons.
    auto estimate = EstimatePanel::create();
    estimate->setIgnoreAnchorPointForPosition(false);
    estimate->setAnchorPoint({0.5f, 0.5f});
    estimate->setPosition(288, kEstimateY);
    estimatePanel_ = panel_->addChild(std::move(estimate), kZRoleTable);

    createHandle();
    createPanelGlaph();
    if (settlement_) {
        createPanelResult();
        // The results show first, over the graph, which stays out of sight behind them.
        graphPage_->setVisible(false);
    }
    createButtons();
}

void SwipeView::createHandle() {
    auto handle = picture(kHandleUp);
    handle->setScale(0.5f);
    handle->setAnchorPoint({0.5f, 0});
    handle->setPosition(288, 166);
    handle_ = panel_->addChild(std::move(handle), kZHandle);
    markBackButton(handle_);
    // The ring goes round the grip, the tab at the top of the handle's picture.
    markFocusButton(handle_, Rect{366, 108, 420, 92});
    // After a settlement the handle is the way on: Enter opens the leave dialog.
    if (settlement_) markMainButton(handle_);

    handleListener_ = EventListenerGesture::createForScreen();
    handleListener_->setTargetSprite(handle_);
    handleListener_->onTap = [this](Vec2) { onHandleGesture(); };
    handleListener_->onSwipe = [this](EventListenerGesture::SwipeDirection dir, Vec2) {
        if (dir == EventListenerGesture::SwipeDirection::UP) onHandleGesture();
    };
    // Off until the panel has settled.
    handleListener_->setEnabled(false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(handleListener_, handle_);
}

void SwipeView::onHandleGesture() {
    if (closing_) return;
    if (settlement_) {
        if (delegate_) delegate_->showPause();
        return;
    }
    // Closing goes through the scheduler instead of running inside the listener's own callback.
    // Further gestures may schedule it again, which closeAsked_ absorbs.
    scheduleOnce([this](float dt) { CloseSelf(dt); }, 0, "CloseSelf");
}

void SwipeView::createButtons() {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    Menu* m = buttons_ = panel_->addChild(std::move(menu), kZHandle + 1);

    auto button = [m](const char* frame, Vec2 anchor, Vec2 at, MenuCallback cb) {
        auto b = MenuItemUtils::createBtn(frame);
        b->setScale(0.5f);
        b->setAnchorPoint(anchor);
        b->setPosition(at);
        b->setCallback(std::move(cb));
        return m->addItem(std::move(b));
    };

    if (!settlement_) {
        configButton_ = button("Swipe_Btn_Config.png", {0, 0}, {0, 256}, [this](Node*) {
            if (delegate_) delegate_->showConfigView();
        });
        exitButton_ = button("Swipe_Btn_Exit.png", {1, 0}, {kPanelWidth, 256}, [this](Node*) {
            if (delegate_) delegate_->showAlertExit();
        });
        markMainButton(exitButton_);
    } else if (NativeBridge::appInstalledOrNot()) {
        // Without the posting app there is nothing to post with: no button.
        tweetButton_ = button("Swipe_Btn_Tweet.png", {0.5f, 0}, {288, 256}, [this](Node*) {
            if (delegate_) delegate_->Social();
        });
    }

    tabLeft_ = button("Swipe_Tab_Left.png", {0, 0}, {8, 858}, [this](Node*) {
        playEffect("SE_UI_LEFT");
        showPage(0);
    });
    if (settlement_) {
        tabRight_ = button("Swipe_Tab_Right.png", {1, 0}, {568, 858}, [this](Node*) {
            playEffect("SE_UI_RIGHT");
            showPage(1);
        });

        auto mission = text(format("ミッション\n達成率：%d％", MissionData::getIns()->getAchievement()), 40,
                            TextHAlignment::LEFT, 56);
        mission->setAnchorPoint({0, 1});
        mission->setPosition(28, 320);
        missionText_ = panel_->addChild(std::move(mission));

        auto games = text(format("総合回転数\n%sＧ", formatNumber(HistoryData::getIns()->getAllGame()).c_str()), 40,
                          TextHAlignment::RIGHT, 56);
        games->setAnchorPoint({1, 1});
        games->setPosition(548, 320);
        allGameText_ = panel_->addChild(std::move(games));
    }
}

// Labels are rendered at double size and halved: a size of 40 shows as 20, a line height of 56 as
// 28. A line height of 0 leaves the label's own spacing.
std::unique_ptr<Label> SwipeView::text(const std::string& s, float size, TextHAlignment align, float lineHeight) const {
    auto label = Label::createWithTTF(s, kFont, size, Size::ZERO, align);
    if (lineHeight > 0) label->setLineHeight(lineHeight);
    label->setScale(0.5f);
    label->setTextColor(Color4B{255, 255, 255, 255});
    return label;
}

// --- the medal graph --------------------------------------------------------------------------

void SwipeView::createPanelGlaph() {
    // graphPage_ marks the page as built, so a second call adds nothing.
    if (graphPage_) return;
    auto p = page(Color4B{32, 0, 32, 224});
    p->setPosition(288, 848);
    graphPage_ = panel_->addChild(std::move(p));

    std::vector<int> log = CoinLog::getIns()->getLog();
    // GraphScale::of() copes with an empty log by itself, but the drawing below counts on at least
    // one sample.
    if (log.empty()) log.push_back(0);  // the log always starts from 0
    const int n = static_cast<int>(log.size());
    graphScale_ = GraphScale::of(log);
    const float scale = graphScale_.scale, zero = graphScale_.zero;

    auto draw = DrawNode::create();
    draw->setLineWidth(2);
    DrawNode* d = graphPage_->addChild(std::move(draw));

    const float thin = hairline(kThinRadius);
    // The zero line is drawn double, one point either side.
    for (float dy : {-1.0f, 1.0f})
        d->drawSegment({kPlotLeft, zero + dy}, {kPlotRight, zero + dy}, thin, kThinColour);
    auto zeroLabel = text("0", 20, TextHAlignment::CENTER, 0);
    zeroLabel->setAnchorPoint({0.5f, 0.5f});
    zeroLabel->setPosition(2, zero);
    graphPage_->addChild(std::move(zeroLabel));

    // From the zero line at the left edge through every sample; the last lands on the right
    // edge. A single sample has no spacing and no line.
    points_.clear();
    // The extra first point makes n + 1 points and n segments. With a log of 0, 500 and -200 the
    // samples lie at x = 8, 280 and 552, and the first segment has no length because the first
    // sample is on the zero line.
    points_.push_back({kPlotLeft, zero});
    if (n >= 2) {
        for (int i = 0; i < n; ++i)
            points_.push_back({GraphScale::xOf(i, n), zero + static_cast<float>(log[i]) * scale});
        for (size_t i = 0; i + 1 < points_.size(); ++i) d->drawSegment(points_[i], points_[i + 1], hairline(kDataRadius), kDataColour);
    }

    gridLabels_.clear();
    // Draws one line with its label at its left end. k is the number of thousands without a sign;
    // the format supplies the plus or minus.
    auto grid = [&](int k, float y, const char* fmt, const Color4B& colour) {
        d->drawSegment({kGridLeft, y}, {kPlotRight, y}, thin, kThinColour);
        auto label = text(format(fmt, k), 20, TextHAlignment::RIGHT, 0);
        label->setAnchorPoint({1, 0.5f});
        label->setPosition(kGridLabelX, y);
        label->setTextColor(colour);
        gridLabels_.push_back(graphPage_->addChild(std::move(label)));
    };
    // One line per thousand, up to kMaxGridLines each way. With a top of 2000 and a bottom of 1000
    // the lines are +1K, +2K and -1K, the outer two on the edges of the graph. The scale itself is
    // not capped, so a larger graph has no lines beyond that number.
    const int up = std::min(graphScale_.top / 1000, kMaxGridLines);
    const int down = std::min(graphScale_.bottom / 1000, kMaxGridLines);
    for (int k = 1; k <= up; ++k) grid(k, zero + static_cast<float>(k) * 1000 * scale, "+%dK", Color4B{0, 255, 0, 255});
    for (int k = 1; k <= down; ++k) grid(k, zero - static_cast<float>(k) * 1000 * scale, "-%dK", Color4B{255, 0, 0, 255});
    graph_ = d;
}

// --- the results page -------------------------------------------------------------------------

void SwipeView::createPanelResult() {
    if (resultPage_) return;
    auto p = page(Color4B{32, 0, 32, 200});
    p->setPosition(288, 856);
    resultPage_ = panel_->addChild(std::move(p));

    const PlayingData& pd = *PlayingData::getIns();
    const machine::VisitResults r = machine::Visit::results();

    const std::string first = format("最大連荘：%d連チャン … 32G以内のボーナス：%d回", pd.getRenchanMAX(), pd.getWithin32G());
    // The day's own payout, told apart from the estimate's expected one below it.
    auto block = text(format("%s\n最大差枚数 %s%d枚 / 最低差枚数 %d枚\n%s%.2f%%\n%s\n%s\n%s\n%s\n", first.c_str(),
                             plusWhenAbove0(pd.getMedalMAX()), pd.getMedalMAX(), pd.getMedalMIN(), kRateCaption,
                             static_cast<double>(r.rate * 100), " ", "投　資：", "回　収：", "収　支："),
                      40, TextHAlignment::LEFT, 60);
    block->setAnchorPoint({0, 1});
    block->setPosition(12, 264);
    resultText_ = resultPage_->addChild(std::move(block));

    auto money = text(format("%lld円\n%lld円\n%s%lld円", r.invested, r.takenBack, plusWhenAbove0(r.balance), r.balance),
                      40, TextHAlignment::RIGHT, 60);
    money->setAnchorPoint({1, 1});
    money->setPosition(200, 144);
    moneyText_ = resultPage_->addChild(std::move(money));

    auto medals = text(format("(%s%d枚)", plusWhenAbove0(r.medal), r.medal), 40, TextHAlignment::LEFT, 60);
    medals->setAnchorPoint({0, 1});
    medals->setPosition(208, 83);
    medalText_ = resultPage_->addChild(std::move(medals));

    auto inOut = text(format("(IN %lld枚 / OUT %lld枚)", r.in, r.out), 36, TextHAlignment::LEFT, 60);
    inOut->setAnchorPoint({0, 1});
    inOut->setPosition(88, 178);
    inOutText_ = resultPage_->addChild(std::move(inOut));

    // Special prizes, the first one on top; closer together the more there are.
    prizes_ = r.keihin;
    const float step = prizes_ <= 10 ? 28.0f : prizes_ <= 20 ? 16.0f : 12.0f;
    for (int i = 0; i < prizes_; ++i) {
        auto prize = picture("Keihin.png");
        prize->setScale(0.4f);
        prize->setPosition(32 + step * static_cast<float>(i), 32);
        resultPage_->addChild(std::move(prize), prizes_ - i);
    }
    if (prizes_ > 0) {
        auto prizeText = text(format("特殊景品%d個獲得！", prizes_), 34, TextHAlignment::LEFT, 0);
        prizeText->setAnchorPoint({0, 0});
        prizeText->setPosition(12, -2);
        prizeText_ = resultPage_->addChild(std::move(prizeText), prizes_ + 1);
    }

    // The seal's setting and game count are the settled visit's: the scene settles the visit
    // (which clears the play data) right after this page is built.
    if (pd.getTime()) createSeal(pd.getSettei());
    sealGames_ = pd.getTotal_Num();
}

void SwipeView::createSeal(int setting) {
    sealSetting_ = setting;
    const int z = prizes_ + 2;  // over a long row of prizes
    auto base = picture("MaskSeal_Btn_OFF.png");
    base->setScale(0.5f);
    base->setPosition(472, 88);
    sealBase_ = resultPage_->addChild(std::move(base), z);

    const Size s = sealBase_->getContentSize();
    auto number = Label::createWithTTF(format("%d", setting), kSealFont, 200, Size::ZERO, TextHAlignment::CENTER);
    number->setAnchorPoint({0.5f, 0.5f});
    number->setPosition(s.width / 2, s.height / 2 + 12);
    number->setTextColor(Color4B{255, 255, 255, 255});
    sealNumber_ = sealBase_->addChild(std::move(number));

    // A sibling of the base at its place and scale, so the tap box is the seal as drawn.
    auto seal = picture("MaskSeal_Btn.png");
    seal->setScale(0.5f);
    seal->setPosition(472, 88);
    seal_ = resultPage_->addChild(std::move(seal), z + 1);
    markFocusButton(seal_);

    sealListener_ = EventListenerGesture::createForScreen();
    sealListener_->setTargetSprite(seal_);
    sealListener_->onTap = [this](Vec2) { openSeal(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(sealListener_, seal_);
}

void SwipeView::openSeal() {
    // The seal opens once; with seal_ null a further call neither plays the sound nor runs the
    // mission check again.
    if (!seal_) return;
    playEffect("SE_SETTEI_OPEN");
    seal_->removeFromParent();
    seal_ = nullptr;
    // Works with the values saved while the results page was built, since PlayingData has moved on
    // by the time of the tap.
    MissionChecker::CheckHeiten(sealSetting_, sealGames_);
    MissionChecker::pop();
}

void SwipeView::showPage(int which) {
    LayerColor* front = which == 1 && resultPage_ ? resultPage_ : graphPage_;
    LayerColor* back = front == graphPage_ ? resultPage_ : graphPage_;
    if (front) {
        front->setLocalZOrder(kZFront);
        front->setVisible(true);
    }
    if (resultPage_ && back) {
        back->setLocalZOrder(kZBehind);
        back->setVisible(false);
    }
}

std::string SwipeView::formatNumber(long long n) {
    const bool negative = n < 0;
    // Digits of the magnitude, taken without negating (the smallest value has no positive).
    std::string digits;
    // A do-while, so that 0 still yields one digit. For a negative n the remainder lies between -9
    // and 0, and llabs makes it a digit.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + std::llabs(n % 10)));
        n /= 10;
    } while (n != 0);
    std::string out;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        // A comma goes in wherever the digits left are a multiple of three, but not in front of
        // the first: 1234567 becomes 1,234,567 and -1000 becomes -1,000.
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// --- closing ----------------------------------------------------------------------------------

void SwipeView::CloseSelf(float) {
    // closeAsked_ covers the time between asking the delegate and the call of Swipe_Close(), when
    // closing_ is still false.
    if (closeAsked_ || closing_) return;
    closeAsked_ = true;
    // With a delegate this is only a request: the panel stays open until Swipe_Close() is called.
    // Without one it closes directly.
    if (delegate_) delegate_->swipeClose();
    else Swipe_Close(0);
}

void SwipeView::Swipe_Close(float) {
    // The settlement panel stays until the scene is left.
    if (settlement_ || closing_) return;
    closing_ = true;
    // A panel on its way out takes no more presses: its exit button would open a second
    // dialog over a visit that is already being settled.
    if (handleListener_) handleListener_->setEnabled(false);
    if (buttons_) buttons_->setEnabled(false);
    // The handle changes its picture only if the frame is loaded; otherwise it keeps the one it
    // has.
    if (handle_ && SpriteFrameCache::getInstance()->findFrame(kHandleDown)) handle_->setSpriteFrame(kHandleDown);

    const float w = size_.width, h = size_.height;
    // The opening actions may still be running and would go on moving the panel and fading the
    // cover against the closing ones.
    panel_->stopAllActions();
    cover_->stopAllActions();
    panel_->runAction(Sequence::create(
        EaseElasticOut::create(MoveTo::create(kCloseTime, {w / 2, h - kHang}), kClosePeriod),
        CallFunc::create([this] { dropPanel(); })));
    // The cover fades in the same time as the panel slides, and its end reports the close. With a
    // delegate the layer stays attached and the delegate is told; without one it removes itself,
    // so nothing may follow that call.
    cover_->runAction(Sequence::create(FadeTo::create(kCloseTime, 0), CallFunc::create([this] {
                                           cover_->removeFromParent();
                                           cover_ = nullptr;
                                           if (delegate_) delegate_->swipeClosed();
                                           else removeFromParent();
                                       })));
}

// Removing the panel takes everything attached beneath it along, so each pointer into that tree is
// cleared here. A new member pointing to a node under panel_ needs a line here too, or it would
// dangle.
void SwipeView::dropPanel() {
    if (!panel_) return;
    panel_->removeFromParent();
    panel_ = nullptr;
    handle_ = nullptr;
    graphPage_ = resultPage_ = nullptr;
    graph_ = nullptr;
    gridLabels_.clear();
    rolePanel_ = nullptr;
    buttons_ = nullptr;
    estimatePanel_ = nullptr;
    configButton_ = exitButton_ = tweetButton_ = tabLeft_ = tabRight_ = nullptr;
    resultText_ = moneyText_ = medalText_ = inOutText_ = prizeText_ = missionText_ = allGameText_ = nullptr;
    sealBase_ = seal_ = nullptr;
    sealNumber_ = nullptr;
}
