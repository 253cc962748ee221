/*
 * Plays the bonus screen: a darkened background, turning beams, a character, two lamps with a
 * chosen light pattern, and counters for medals and games left. init builds the fixed parts,
 * several of them fully transparent, and later calls reveal or animate them. The lamps are added
 * separately by createHibiscus. Sprites and labels are held by the view's node tree, while members
 * keep plain pointers to those that later calls need. Coin and Game supply the label texts, so a
 * change to them shows only once the labels are written again.
 */
#include "views/BonusView.h"

#include <array>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "data/MissionData.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"

using namespace engine;

namespace {
constexpr const char* kFont = "Virgo-Regular.otf";
// Marks the fade of the dark layer, so that Darkness can find and replace the one in progress.
constexpr int kTagDarkFade = 1;
constexpr int kTopMost = std::numeric_limits<int>::max();

// Depths inside the view.
constexpr int kZDark = 0, kZLabels = 0, kZBeamBack = 1, kZBeamFront = 2, kZChoOff = 2, kZChoLit = 3,
              kZChara = 4, kZLamp = 8;

// The rainbow runs through these, 0.3 s a step; the right lamp is one step ahead.
constexpr std::array<Color3B, 7> kRainbow = {{
    {255, 0, 255}, {255, 0, 0}, {255, 165, 0}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0}, {0, 0, 255},
}};
constexpr float kRainbowStep = 0.3f;


// A blink: out in 0.1 s, back in 0.1 s.
void appendBlinks(std::vector<std::unique_ptr<FiniteTimeAction>>& v, int n) {
    for (int i = 0; i < n; ++i) {
        v.push_back(FadeTo::create(0.1f, 0));
        v.push_back(FadeTo::create(0.1f, 255));
    }
}

void forever(Node* n, std::unique_ptr<ActionInterval> a) { n->runAction(RepeatForever::create(std::move(a))); }

// One cycle takes 0.16 + 0.24 = 0.4 s and ends lit. alternateIn takes the same time but rises
// first and ends dark, so the two stay in step when started together.
std::unique_ptr<ActionInterval> alternateOut() {
    return Sequence::create(FadeTo::create(0.16f, 0), FadeTo::create(0.24f, 255));
}
std::unique_ptr<ActionInterval> alternateIn() {
    return Sequence::create(FadeTo::create(0.24f, 255), FadeTo::create(0.16f, 0));
}

// A full round lasts 4.8 s: 0.6 of blinking, 0.5 of rest, 0.6, 0.5, then eight blinks in 1.6 and a
// rest of 1.0.
std::unique_ptr<ActionInterval> rhythm() {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    appendBlinks(v, 3);
    v.push_back(DelayTime::create(0.5f));
    appendBlinks(v, 3);
    v.push_back(DelayTime::create(0.5f));
    appendBlinks(v, 8);
    v.push_back(DelayTime::create(1.0f));
    return Sequence::createWithVector(std::move(v));
}

std::unique_ptr<ActionInterval> rainbow(size_t first) {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    // The remainder wraps the index past the last colour. With first = 1 the steps use entries 1
    // to 6 and then 0, so the cycle still has seven steps and lasts 2.1 s.
    for (size_t i = 0; i < kRainbow.size(); ++i) v.push_back(TintTo::create(kRainbowStep, kRainbow[(first + i) % kRainbow.size()]));
    return Sequence::createWithVector(std::move(v));
}

std::string lastText(int games) {
    char buf[32];
    // The number is not padded: 5 games give "LAST:5G". The longest int, with its sign, fits
    // easily in the 32 bytes.
    std::snprintf(buf, sizeof buf, "LAST:%dG", games);
    return buf;
}
}  // namespace

std::unique_ptr<BonusView> BonusView::create() {
    auto v = std::make_unique<BonusView>();
    if (!v->init()) return nullptr;
    return v;
}

bool BonusView::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    // Lets a fade applied to the whole view reach its direct children as well.
    setCascadeOpacityEnabled(true);
    createBase();
    CreateBeam();
    createChara();
    createWakuwaku();
    CreateLabels();
    return true;
}

// Side 0 is the left lamp and side 1 the right, 156 either side of the centre and 24 above it.
Vec2 BonusView::lampPos(int side) const {
    return {size_.width / 2 + (side == 0 ? -156.f : 156.f), size_.height / 2 + 24};
}

void BonusView::createBase() {
    auto listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; together with swallowing, that keeps it from listeners
    // further down while the view is up.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    dark_ = addChild(LayerColor::create(Color4B{0, 0, 0, 255}, size_.width, size_.height), kZDark);
    dark_->setOpacity(0);
    auto fade = FadeTo::create(0.3f, kDarkOpacity);
    // Tagged like the fades in Darkness, so a call during the first 0.3 s replaces this one and
    // does not run beside it.
    fade->setTag(kTagDarkFade);
    dark_->runAction(std::move(fade));

    container_ = addChild(Node::create(), kZDark);
    container_->setVisible(false);
}

// Both beams are placed here but stay invisible until AnimateRotate gives them an opacity.
void BonusView::CreateBeam() {
    const Vec2 centre{size_.width / 2, size_.height / 2};
    auto back = Sprite::createWithSpriteFrameName("Image_Bonus_Bg_bkup.png");
    back->setPosition(centre);
    back->setScale(2.4f);
    back->setOpacity(0);
    beamBack_ = addChild(std::move(back), kZBeamBack);
    auto front = Sprite::createWithSpriteFrameName("Image_Bonus_Bg.png");
    front->setPosition(centre);
    front->setScale(2.4f);
    front->setOpacity(0);
    beamFront_ = addChild(std::move(front), kZBeamFront);
}

void BonusView::createChara() {
    auto c = Sprite::createWithSpriteFrameName("Game_Img_Chara_OFF.png");
    c->setPosition(size_.width / 2, size_.height / 2 + 48);
    c->setOpacity(0);
    chara_ = addChild(std::move(c), kZChara);
    chara_->runAction(FadeTo::create(0.3f, 242));
}

void BonusView::createWakuwaku() {
    const char* frames[2] = {"Chou_LEFT_OFF.png", "Chou_RIGHT_OFF.png"};
    for (int side = 0; side < 2; ++side) {
        auto s = Sprite::createWithSpriteFrameName(frames[side]);
        s->setPosition(size_.width / 2 + (side == 0 ? -200.f : 200.f), size_.height / 2 + 196);
        s->setScale(0.8f);
        // These unlit pictures stay in place; FlashCho later adds the lit ones at the same
        // position and scale, one depth higher, so they cover them.
        addChild(std::move(s), kZChoOff);
    }
}

void BonusView::CreateLabels() {
    // Makes a label at twice its shown size, so 54 appears as 27, and leaves it transparent until
    // animateGameLabel.
    auto make = [this](const std::string& text, float fontSize, Vec2 pos) {
        auto l = Label::createWithTTF(text, kFont, fontSize);
        l->setTextColor(Color4B{255, 255, 255, 255});
        l->setScale(0.5f);
        l->setPosition(pos);
        l->setOpacity(0);
        return addChild(std::move(l), kZLabels);
    };
    gameLabel_ = make("LAST:00G", 54, {size_.width / 2, size_.height / 2 - 240});
    coinLabel_ = make("0", 112, {size_.width / 2 - 1, 248});
    // Under the medals figure: 2 to the left, 38 below.
    getLabel_ = make("GET", 48, {size_.width / 2 - 3, 210});
    // Replaces the placeholder texts with the current Game and Coin values, so the labels are
    // right before they are first shown.
    UpdateLabels();
}

void BonusView::UpdateLabels() {
    gameLabel_->setString(lastText(Game));
    coinLabel_->setString(std::to_string(Coin));
}

// Builds both lamps and then starts the light pattern. A leaf starts at opacity 0, so a lamp that
// its pattern does not animate stays dark. Patterns 1 to 5 also pass a mission number to
// MissionData, while 0 and unknown values do not.
void BonusView::createHibiscus(int pattern) {
    for (int side = 0; side < 2; ++side) {
        auto bg = Sprite::createWithSpriteFrameName("Hibiscus_Bg.png");
        bg->setPosition(lampPos(side));
        bg->setFlippedX(side == 1);
        addChild(std::move(bg), kZLamp);
    }
    for (int side = 0; side < 2; ++side) {
        auto leaf = Sprite::createWithSpriteFrameName("Hibiscus_Leaf.png");
        leaf->setPosition(lampPos(side));
        leaf->setFlippedX(side == 1);
        // The petal is a child of the leaf, so fading the leaf fades the whole flower with one
        // action.
        leaf->setCascadeOpacityEnabled(true);
        leaf->setOpacity(0);
        Sprite* l = addChild(std::move(leaf), kZLamp);
        auto petal = Sprite::createWithSpriteFrameName("Hibiscus_Petal.png");
        const Size ls = l->getContentSize();
        petal->setPosition(ls.width / 2, ls.height / 2);
        petal->setFlippedX(side == 1);
        Sprite* p = l->addChild(std::move(petal));
        (side == 0 ? leafL_ : leafR_) = l;
        (side == 0 ? petalL_ : petalR_) = p;
    }

    switch (pattern) {
        case 1:
            forever(leafL_, rhythm());
            forever(leafR_, rhythm());
            break;
        case 2:  // the right lamp alone
            // Starts with the rise because the leaf is dark at first; the left leaf gets no action
            // and stays at 0.
            forever(leafR_, Sequence::create(FadeTo::create(0.1f, 255), FadeTo::create(0.1f, 0)));
            break;
        case 3:  // the left lamp alone
            forever(leafL_, Sequence::create(FadeTo::create(0.1f, 0), FadeTo::create(0.1f, 255)));
            break;
        case 4:  // without petals
            // The petals keep their own opacity of 0, so they stay hidden even when the leaf above
            // them in the tree is fully lit.
            petalL_->setOpacity(0);
            petalR_->setOpacity(0);
            forever(leafL_, alternateOut());
            forever(leafR_, alternateIn());
            break;
        case 5:
            for (Sprite* leaf : {leafL_, leafR_}) {
                leaf->setSpriteFrame("Hibiscus_Rainbow.png");
                // This pattern changes only the colour, so the leaf must be made visible here; no
                // fade would do it later.
                leaf->setOpacity(255);
            }
            petalL_->setOpacity(0);
            petalR_->setOpacity(0);
            forever(leafL_, rainbow(0));
            // Starting one entry later keeps the right lamp a colour ahead of the left for as long
            // as both run.
            forever(leafR_, rainbow(1));
            break;
        default:  // 0 and anything unknown: the two lamps alternate every 0.4 s
            forever(leafL_, alternateOut());
            forever(leafR_, alternateIn());
            // Returns instead of breaking, so the ordinary alternating light skips the mission
            // call below.
            return;
    }
    // Reached by patterns 1 to 5 alone; pattern 3, for example, reports kPatternMissionBase + 3.
    MissionData::getIns()->setClearNum(kPatternMissionBase + pattern);
}

void BonusView::FlashCho() {
    MissionData::getIns()->setClearNum(kButterflyMission);
    const char* frames[2] = {"Chou_LEFT.png", "Chou_RIGHT.png"};
    for (int side = 0; side < 2; ++side) {
        auto s = Sprite::createWithSpriteFrameName(frames[side]);
        s->setPosition(size_.width / 2 + (side == 0 ? -200.f : 200.f), size_.height / 2 + 196);
        s->setScale(0.8f);
        s->setOpacity(0);
        Sprite* lit = addChild(std::move(s), kZChoLit);
        (side == 0 ? choL_ : choR_) = lit;
        // The tint cycle starts from a callback, once the 0.2 s fade-in is done, because it never
        // ends and so runs as an action of its own. Each round darkens the picture in 0.2 s and
        // then goes through white, blue and white in 0.6 s steps, 2 s in total. The action belongs
        // to the sprite that the callback uses.
        lit->runAction(Sequence::create(FadeIn::create(0.2f), CallFunc::create([lit] {
            forever(lit, Sequence::create(TintTo::create(0.2f, 64, 64, 64), TintTo::create(0.6f, Color3B::WHITE),
                                          TintTo::create(0.6f, 0, 168, 255), TintTo::create(0.6f, Color3B::WHITE)));
        })));
    }
}

void BonusView::animateGameLabel() {
    // Writes the game count again, since Game may have been set after the labels were built. The
    // medals text is not touched here.
    gameLabel_->setString(lastText(Game));
    gameLabel_->runAction(Spawn::create(
        FadeIn::create(0.3f),
        EaseElasticOut::create(MoveTo::create(0.5f, {size_.width / 2, size_.height / 2 - 216}), 0.8f)));
    coinLabel_->setOpacity(240);
    getLabel_->setOpacity(240);
}

void BonusView::AnimateRotate() {
    beamBack_->setOpacity(127);
    beamFront_->setOpacity(127);
    // The beams turn in opposite directions, one full turn in 4 s or 90 degrees a second, and a
    // whole turn lets the repeat join without a jump.
    forever(beamBack_, RotateBy::create(4.0f, 360.0f));
    forever(beamFront_, RotateBy::create(4.0f, -360.0f));
}

void BonusView::Anm_Aroha() {
    const Vec2 pos{size_.width / 2, size_.height / 2 + 48};
    // The two sprites are made on the first call and used again afterwards, so repeated calls add
    // no further nodes.
    if (!charaLit_) {
        auto lit = Sprite::createWithSpriteFrameName("Game_Img_Chara_ON_02.png");
        lit->setPosition(pos);
        charaLit_ = addChild(std::move(lit), kZChara);
        auto burst = Sprite::createWithSpriteFrameName("Game_Img_Chara_ON_02.png");
        burst->setPosition(pos);
        burst->setOpacity(0);
        // Takes the highest possible depth, so the burst is drawn over the lamps and the other
        // parts of the view.
        charaBurst_ = addChild(std::move(burst), kTopMost);
    }
    // A later call starts over rather than stacking a second pulse on the first.
    charaLit_->stopAllActions();
    charaLit_->setScale(0.8f);
    charaLit_->setOpacity(0);
    charaLit_->runAction(Spawn::create(FadeIn::create(0.2f), EaseBackOut::create(ScaleTo::create(0.2f, 1.0f))));
    // After appearing, the lit character pulses between 255 and 32, one second each way.
    forever(charaLit_, Sequence::create(FadeTo::create(1.0f, 255), FadeTo::create(1.0f, 32)));

    charaBurst_->stopAllActions();
    charaBurst_->setScale(1.0f);
    charaBurst_->setOpacity(0);
    // The burst grows to 1.2 while it appears in 0.2 s, then swells to 2.5 and fades out in 0.4 s.
    // It ends transparent, ready for the next call to reset it.
    charaBurst_->runAction(Sequence::create(
        Spawn::create(EaseOut::create(ScaleTo::create(0.2f, 1.2f), 1.0f), FadeTo::create(0.2f, 229)),
        Spawn::create(EaseIn::create(ScaleTo::create(0.4f, 2.5f), 2.0f), FadeOut::create(0.4f))));
}

void BonusView::Darkness(bool dark) {
    // Stops the earlier fade first; otherwise two actions would set the opacity of the dark layer
    // in the same frames. The new fade starts from whatever opacity was reached, so switching
    // halfway causes no jump.
    dark_->stopActionByTag(kTagDarkFade);
    auto fade = FadeTo::create(0.2f, dark ? kDarkOpacity : kLightOpacity);
    fade->setTag(kTagDarkFade);
    dark_->runAction(std::move(fade));
}

// Counts one finished game along with its medals, so it should be called once per game, even with
// n = 0. With Coin 100 and Game 8, addCoin(14) leaves 114 and shows "LAST:7G".
void BonusView::addCoin(int n) {
    Coin += n;
    Game -= 1;
    UpdateLabels();
}
