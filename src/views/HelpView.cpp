/*
 * Builds a full-screen manual of leafable pages over a dimmed backdrop, slides it in, and tells a
 * light tap, which closes it, from a drag, which does not. The constructor loads the sprite
 * sheets; init() then makes the backdrop, the page view with its filled pages, and last the
 * opening animation and input listeners, which need the page view. The touch handlers share moved_
 * and the start point, and a touch that ends without becoming a drag calls CloseSelf(). From then
 * on closing_ blocks a second close and the arrow keys until the layer removes itself from its
 * parent.
 */
#include "views/HelpView.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/DrawNode.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "engine/widget/PageView.h"
#include "platform/Links.h"
#include "platform/NativeBridge.h"
#include "ui/RoundedBoxSprite.h"
#include "views/Modal.h"

using namespace engine;

namespace {
constexpr const char* kTitleFont = "fonts/kokumr_min.ttf";
constexpr const char* kTextFont = "fonts/OmePlus-mid_min.ttf";
constexpr const char* kCounterFont = "fonts/arial.ttf";
const Color4B kInk{40, 44, 52, 255};
const Color4B kSoftInk{110, 116, 128, 255};

// Labels are made at twice their size and shown at half, like every text of the game.
Label* addText(Node* parent, const std::string& text, const char* font, float size, Vec2 at,
               const Color4B& colour = kInk, TextHAlignment align = TextHAlignment::CENTER, Vec2 anchor = {0.5f, 0.5f}) {
    // Callers pass the doubled size: 48 here reads as 24 on the page.
    auto l = Label::createWithTTF(text, font, size, Size::ZERO, align);
    l->setTextColor(colour);
    l->setScale(0.5f);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    // Depth 2 puts the text above the card (0) and its outline (1). The parent owns the label; the
    // caller gets a plain pointer.
    return parent->addChild(std::move(l), 2);
}

// The page view fades as a whole, so everything in it passes its opacity on.
void cascadeOpacity(Node* n) {
    // Reaches the children present at the time of the call, so a node added afterwards has to
    // switch the flag on itself.
    n->setCascadeOpacityEnabled(true);
    for (Node* c : n->getChildren()) cascadeOpacity(c);
}

struct Person {
    const char* role;
    const char* name;
};
// Kept in the order of platform::links::kCredits, whose links the buttons open.
constexpr Person kPeople[] = {
    {"企画・監修 / PLANNING", "比嘉 なつみ"},
    {"デザイン / DESIGN", "宮城 そら"},
    {"プログラム / PROGRAM", "金城 ゆうと"},
    {"サウンド / SOUND", "新垣 はると"},
};
// fillCredits() indexes both tables with the same i, so unequal lengths stop the build. A changed
// order is not caught here.
static_assert(std::size(kPeople) == platform::links::kCredits.size(), "one link per person");

constexpr const char* kSources[] = {
    "効果音・ボイス：本アプリのために合成 (sox / espeak-ng)",
    "フォント：モトヤLマルベリ / IPA明朝 / Liberation / DSEG / Noto CJK",
    "ツール：SDL2 / cairo / pango / pugixml / RapidJSON",
};
}  // namespace

std::unique_ptr<Help> Help::create() {
    auto h = std::make_unique<Help>();
    // On failure the half-built layer is destroyed at once, possibly before startAnm() has made a
    // listener; hence the null check in the destructor.
    if (!h->init()) return nullptr;
    return h;
}

Help::Help() {
    // Both sheets have to be in the cache before init(), because the pages look up their sprites
    // there by frame name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCreditsSheet);
}

Help::~Help() {
    if (listener_) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kCreditsSheet);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool Help::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    // The order matters: startAnm() moves, fades and attaches listeners to the page view that
    // CreatePageView() stores in pageView_.
    CreateBase();
    CreatePageView();
    startAnm();
    return true;
}

void Help::CreateBase() {
    dim_ = addChild(modal::createDim(size_));
    dim_->runAction(FadeTo::create(kDimFadeIn, kDimOpacity));
}

std::unique_ptr<Node> Help::createPage(int number) {
    const float w = size_.width, h = size_.height;
    auto page = Node::create();
    page->setContentSize(size_);
    page->setAnchorPoint({0, 0});

    auto card = LayerColor::create(Color4B{255, 255, 255, 255}, kCardWidth, kCardHeight);
    // The card is placed by its lower left corner and the outline below by its centre, so half the
    // card's size is taken off here to make the two coincide.
    card->setPosition(w / 2 - kCardWidth / 2, h / 2 + kCardRaise - kCardHeight / 2);
    page->addChild(std::move(card));

    auto outline = Sprite::createWithSpriteFrameName("Common_Help_Outline.png");
    outline->setPosition(w / 2, h / 2 + kCardRaise);
    page->addChild(std::move(outline), 1);

    char counter[32];
    // number counts from 1, unlike the page view's index: the page at index 0 reads "1 / 6".
    std::snprintf(counter, sizeof counter, "%d / %d", number, pageCount_);
    addText(page.get(), counter, kCounterFont, 48, {w / 2, kCounterY}, kSoftInk);
    return page;
}

void Help::fillInformation(Node* page) {
    const float w = size_.width, h = size_.height;
    auto icon = RoundedBoxSprite::create();
    icon->setParam2({256, 256}, 56.25f, 16, kIcon);
    icon->setScale(0.5f);
    icon->setPosition(w / 2, 0.691f * h);
    page->addChild(std::move(icon), 2);

    addText(page, "PALMORA", kTitleFont, 48, {w / 2, 616});
    addText(page, "ver." + NativeBridge::getVersionName(), kCounterFont, 32, {w / 2, 590}, kSoftInk);
    addText(page, "取扱説明書", kTitleFont, 80, {w / 2, 528});
    auto divider = DrawNode::create();
    divider->drawSegment({w / 2 - 160, 501}, {w / 2 + 160, 501}, 0.5f, Color4F{0.16f, 0.17f, 0.2f, 0.5f});
    page->addChild(std::move(divider), 2);
    addText(page, "INFORMATION", kCounterFont, 36, {w / 2, 484}, kSoftInk);
    addText(page, "左にスワイプで次のページへ移動\n説明書を閉じる場合は軽くタップ", kTextFont, 48, {w / 2, 368});
}

void Help::fillPicture(Node* page, int picture) {
    // The name has room for one digit after "00": picture 1 gives "Common_Help_page001.png", so a
    // tenth picture would need another way to pad.
    auto image = Sprite::createWithSpriteFrameName("Common_Help_page00" + std::to_string(picture) + ".png");
    image->setPosition(size_.width / 2, size_.height / 2 + kCardRaise);
    page->addChild(std::move(image), 2);
}

void Help::fillCredits(Node* page) {
    const float w = size_.width;
    const float left = w / 2 - kCardWidth / 2;
    addText(page, "くれじっと", kTitleFont, 64, {w / 2, 858});
    addText(page, "CREDITS", kCounterFont, 32, {w / 2, 822}, kSoftInk);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (size_t i = 0; i < std::size(kPeople); ++i) {
        // Rows step down by 66 from 760, so the four stand at 760, 694, 628 and 562, above the
        // source lines that start at 470.
        const float y = 760 - 66 * static_cast<float>(i);
        auto icon = Sprite::createWithSpriteFrameName("Credit_Icon_0" + std::to_string(i + 1) + ".png");
        icon->setScale(0.5f);
        icon->setPosition(left + 48, y);
        page->addChild(std::move(icon), 2);
        addText(page, kPeople[i].role, kTextFont, 24, {left + 84, y + 12}, kSoftInk, TextHAlignment::LEFT, {0, 0.5f});
        addText(page, kPeople[i].name, kTextFont, 36, {left + 84, y - 10}, kInk, TextHAlignment::LEFT, {0, 0.5f});

        auto normal = Sprite::createWithSpriteFrameName("Credit_Btn_Link.png");
        auto pressed = Sprite::createWithSpriteFrameName("Credit_Btn_Link.png");
        // The pressed look is the same frame at about half opacity.
        pressed->setOpacity(128);
        // The callback keeps a copy of this pointer, not of the text, so the link table has to
        // outlive the menu.
        const char* url = platform::links::kCredits[i].url;
        auto link = MenuItemSprite::create(std::move(normal), std::move(pressed), [url](Node*) {
            playEffect("SE_BTN_NORMAL_001");
            NativeBridge::openURL(url);
        });
        link->setScale(0.5f);
        link->setPosition(left + kCardWidth - 66, y);
        menu->addItem(std::move(link), 0, static_cast<int>(i));
    }
    // Kept so that CloseSelf() can switch the links off while the page slides out.
    creditsMenu_ = page->addChild(std::move(menu), 3);

    float y = 470;
    for (const char* line : kSources) {
        addText(page, line, kTextFont, 26, {w / 2, y}, kSoftInk);
        y -= 34;
    }
    addText(page, "アプリを支えてくださっている皆様\nありがとうございます！", kTextFont, 36, {w / 2, 276});
}

void Help::CreatePageView() {
    auto view = PageView::create();
    view->setContentSize(size_);
    view->setTouchEnabled(true);
    // The page view lets touches through, so the listener made in startAnm() sees the same touch
    // and can judge whether it was a tap.
    view->setSwallowTouches(false);
    view->setIndicatorEnabled(true);
    view->setIndicatorIndexNodesScale(0.5f);
    view->setIndicatorSpaceBetweenIndexNodes(0);
    view->setIndicatorSelectedIndexColor(Color3B::WHITE);
    view->setIndicatorPosition({size_.width / 2, kIndicatorY});
    view->addEventListener([](PageView* pv, PageView::EventType type) {
        if (type == PageView::EventType::TURNING) engine::trace("%ld", pv->getCurrentPageIndex());
    });

    for (int n = 1; n <= pageCount_; ++n) {
        auto page = createPage(n);
        // With six pages, 1 is the information, 6 the credits, and 2 to 5 show pictures 1 to 4.
        if (n == 1) fillInformation(page.get());
        else if (n == pageCount_) fillCredits(page.get());
        else fillPicture(page.get(), n - 1);
        view->addPage(std::move(page));
    }
    // Run after the last page is in, so that the fades in startAnm() and CloseSelf() reach every
    // page's contents.
    cascadeOpacity(view.get());
    pageView_ = addChild(std::move(view), 1);
}

void Help::startAnm() {
    const float h = size_.height;
    // Starts a quarter of the screen height low and transparent, then springs up to its place;
    // CloseSelf() returns it to the same offset.
    pageView_->setPosition(0, -h / 4);
    pageView_->setOpacity(0);
    pageView_->runAction(Spawn::create(EaseElasticOut::create(MoveTo::create(kOpenTime, {0, 0}), kOpenPeriod),
                                       FadeTo::create(kOpenTime, 255)));

    // Registered after the page view's own listener, so a drag still reaches the pages first.
    listener_ = EventListenerTouchOneByOne::create();
    // Swallowing keeps a tap on the manual from also acting on what lies beneath it.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A cancelled touch is neither a tap nor a swipe.
    listener_->onTouchCancelled = [this](Touch*, Event*) { moved_ = false; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, pageView_);
    markBackButton(pageView_);
    markFocusScope(this);

    // The arrows leaf as a swipe does; up and down are left to the focus (the credits' links).
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event* e) {
        // Other keys return before stopPropagation(), so they stay available to other listeners,
        // as do the arrows once closing has begun.
        if (closing_ || (k != KeyCode::KEY_LEFT_ARROW && k != KeyCode::KEY_RIGHT_ARROW)) return;
        const long page = pageView_->getCurrentPageIndex() + (k == KeyCode::KEY_RIGHT_ARROW ? 1 : -1);
        // The index runs from 0 to 5: left on page 0 gives -1 and right on page 5 gives 6, and
        // both are ignored, though the key is still consumed. The bound is kPageCount while the
        // pages are built from pageCount_, so the two must agree.
        if (page >= 0 && page < kPageCount) pageView_->scrollToPage(page);
        e->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

bool Help::onTouchBegan(Touch* touch, Event*) {
    start_ = touch->getLocation();
    current_ = start_;
    moved_ = false;
    // Claims the touch wherever it lands, so a tap beside the card closes the manual too.
    return true;
}

void Help::onTouchMoved(Touch* touch, Event*) {
    current_ = touch->getLocation();
    // The cast drops the fraction, so with a threshold of 16 a move of 15.9 points counts as 15
    // and is still a tap. Each axis is tested by itself: 12 across and 12 up is no drag.
    const int dx = static_cast<int>(current_.x - start_.x);
    const int dy = static_cast<int>(current_.y - start_.y);
    // Once a drag, the touch stays one even if the finger comes back.
    if (std::abs(dx) >= threshold_ || std::abs(dy) >= threshold_) moved_ = true;
}

void Help::onTouchEnded(Touch*, Event*) {
    // The end of a drag leaves the manual open and clears the flag for the next touch.
    if (moved_) {
        moved_ = false;
        return;
    }
    CloseSelf();
    // The layer lives on for the length of the slide-out, so further taps are shut off here.
    listener_->setEnabled(false);
}

void Help::CloseSelf() {
    if (closing_) return;
    closing_ = true;
    playEffect("SE_BTN_NORMAL_POP_CLOSE");
    pageView_->setTouchEnabled(false);
    if (creditsMenu_) creditsMenu_->setEnabled(false);

    const float h = size_.height;
    // A tap can come while the opening still runs; without the stop, its move and fades would
    // compete with the closing ones over the same position and opacity.
    pageView_->stopAllActions();
    dim_->stopAllActions();
    pageView_->runAction(Spawn::create(EaseBackIn::create(MoveTo::create(kCloseTime, {0, -h / 4})),
                                       FadeTo::create(kCloseTime, 0)));
    dim_->runAction(FadeTo::create(kCloseTime, 0));
    // The wait equals the length of the slide and fades, so they finish before the layer leaves
    // its parent.
    runAction(Sequence::create(DelayTime::create(kCloseTime), CallFunc::create([this] { removeFromParent(); })));
}
