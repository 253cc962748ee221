/*
 * Builds two demonstration scenes and runs them as an application. The launch handler sets the
 * design size and starts scene one; a timer in each scene then creates the other scene and
 * cross-fades to it, so the pair alternates for as long as no key leads elsewhere. Small helpers
 * make centred labels, placed sprites and endless spins, and hand ownership to the node tree.
 * Timers and input handlers keep a plain pointer to the application's picture set, which therefore
 * has to outlive every scene made from it.
 */
#include "app/DemoApp.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/NativeBridge.h"
#include "ui/RoundedBoxSprite.h"
#include "ui/UiKitDemo.h"

using namespace engine;

namespace demo {

namespace {

constexpr float kBackAfter = 4.0f;  // seconds scene two stays before fading back
// The result is source * (1 - destination) + destination, so bright areas gain less and the sum
// cannot pass 1. A source of 0.5 over a background of 0.6 gives 0.5 * 0.4 + 0.6 = 0.8.
const BlendFunc kCloudBlend{BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE};

// The middle anchor makes pos the centre of the text, so callers can centre a label without
// measuring it. The caller receives ownership and passes it on to addChild.
std::unique_ptr<Label> label(const std::string& text, const std::string& font, float size, Vec2 pos,
                             Color4B color = {255, 255, 255, 255}) {
    auto l = Label::createWithTTF(text, font, size);
    l->setPosition(pos);
    l->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    l->setTextColor(color);
    return l;
}

std::unique_ptr<Sprite> sprite(const std::string& file, Vec2 pos) {
    auto s = Sprite::create(file);
    s->setPosition(pos);
    return s;
}

// Each repeat is a full turn of 360 degrees, so it ends at the angle where the next one begins and
// no jump shows.
void spinForever(Node* n, float seconds) { n->runAction(RepeatForever::create(RotateBy::create(seconds, 360))); }

// The UI kit's own showcase (it uses the game's sprite sheets); any key comes back.
void openUiKit(const DemoImages& images) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({30, 30, 40, 255}), -10);
    uikit::addUiKitDemo(scene.get());
    auto keys = EventListenerKeyboard::create();
    // The key handler runs long after this function has returned, so it copies a pointer to the
    // picture set and does not capture the reference parameter.
    const DemoImages* img = &images;
    keys->onKeyPressed = [img](KeyCode, Event*) {
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, createFirstScene(*img)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene.get());
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, std::move(scene)));
}

}  // namespace

std::unique_ptr<Scene> createFirstScene(const DemoImages& images) {
    auto scene = Scene::create();
    const DemoImages* img = &images;

    scene->addChild(LayerGradient::create({20, 40, 120, 255}, {120, 20, 80, 255}), -10);
    // The layout is 768 points wide; a wider window shows more background on both sides.
    Node* root = scene->addChild(Node::create());
    // Half of the spare width goes to the left: a window 1024 points wide gives (1024 - 768) / 2 =
    // 128, and one of 768 gives 0. Children of root can then use fixed coordinates.
    root->setPosition((Director::getInstance()->getVisibleSize().width - 768) / 2, 0);

    // Header.
    root->addChild(label("PALMORA DEMO", "fonts/Virgo-Regular.ttf", 36, {360, 984}));
    Sprite* spinner = root->addChild(sprite(images.card(), {690, 984}));
    spinner->setScale(0.4f);
    spinForever(spinner, 2.0f);

    // Rounded icon box: the corners must show the background.
    auto box = RoundedBoxSprite::create();
    box->setParam2({256, 256}, 56.25f, 16, images.icon());
    box->setPosition(192, 800);
    root->addChild(std::move(box));

    // Reel window: the strip is longer than the window and cut at its edges.
    auto frame = DrawNode::create();
    // The outline lies 2 points outside the window polygon on each side (446 against 448, 892
    // against 890), and its order of 1 puts it above the clipped strip.
    frame->drawRect({446, 688}, {706, 892}, Color4F::YELLOW);
    root->addChild(std::move(frame), 1);
    auto window = ClippingNode::create();
    window->setStencilPolygon({{448, 690}, {704, 690}, {704, 890}, {448, 890}});
    Sprite* strip = window->addChild(sprite(images.reel(), {576, 200}));
    strip->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    strip->setScale(2.0f);
    // One cycle moves the strip down by one band, 128 pixels at scale 2 or 256 points, and Place
    // then puts it back. The strip is 1536 points tall and its foot goes from y 200 to -56, so the
    // window at y 690 to 890 stays filled throughout.
    strip->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.8f, {0, -256}), Place::create({576, 200}))));
    root->addChild(std::move(window));

    // Cards: transform, tint, flip, opacity, nested scale.
    root->addChild(sprite(images.card(), {96, 520}));
    Sprite* turned = root->addChild(sprite(images.card(), {288, 520}));
    turned->setRotation(30);
    turned->setColor({255, 80, 80});
    Sprite* flipped = root->addChild(sprite(images.card(), {480, 520}));
    flipped->setFlippedX(true);
    flipped->setOpacity(200);
    Node* half = root->addChild(Node::create());
    half->setPosition(672, 520);
    half->setScale(0.5f);
    Sprite* inner = half->addChild(sprite(images.card(), {0, 0}));
    // The parent's 0.5 times this 2.0 gives 1, so the card shows at the size of the plain one if
    // nested scales multiply as they should.
    inner->setScale(2.0f);
    inner->setRotation(45);

    // Text.
    root->addChild(label("沖スロ 表示テスト", "OmePlus-mid_min.ttf", 44, {384, 420}));
    root->addChild(label("取扱説明書 · PALMORA", "fonts/kokumr_min.ttf", 36, {384, 360}, {255, 230, 160, 255}));
    root->addChild(label("8888", "fonts/Virgo-Regular.ttf", 72, {250, 270}, {255, 50, 30, 255}));
    root->addChild(label("BIG 07", "fonts/Virgo-Regular.ttf", 40, {560, 270}, {255, 210, 0, 255}));

    // Vector shapes and the clouds' blend.
    auto shapes = DrawNode::create();
    shapes->drawSegment({30, 170}, {190, 230}, 5, {1.0f, 0.55f, 0.1f, 1});
    shapes->drawDot({250, 200}, 18, {0.2f, 0.9f, 0.3f, 1});
    const std::vector<Vec2> tri = {{300, 165}, {380, 165}, {340, 235}};
    shapes->drawPolygon(tri, {0.3f, 0.5f, 1, 0.8f}, 2, Color4F::WHITE);
    root->addChild(std::move(shapes));
    Sprite* cloud = root->addChild(sprite(images.cloud(), {620, 200}), 2);
    cloud->setScale(1.3f);
    cloud->setBlendFunc(kCloudBlend);

    auto lines = Label::createWithTTF("データを安全に保存中です\nこの処理は数秒かかることがあります",
                                      "logotypejp_mp_b_1.1.ttf", 26, Size::ZERO, TextHAlignment::CENTER);
    lines->setLineHeight(40);
    lines->setPosition(384, 110);
    root->addChild(std::move(lines));

    // The bar hangs on the scene and not on root, because it spans the whole visible width from
    // the left edge, while root is shifted in a wide window.
    const float width = Director::getInstance()->getVisibleSize().width;
    auto bar = LayerColor::create({0, 0, 0, 150}, width, 56);
    bar->addChild(label("ver." + NativeBridge::getVersionName(), "fonts/arial.ttf", 22, {width / 2, 28}));
    scene->addChild(std::move(bar), 5);

    // Input: the dot follows the finger; SPACE changes its colour.
    auto marker = DrawNode::create();
    // The handlers set the dot's position straight from the touch location, so it is a child of
    // the scene; under root it would be off by root's shift. The move leaves marker empty, and
    // only the returned pointer can be used from here on.
    DrawNode* dot = scene->addChild(std::move(marker), 20);
    dot->drawDot({0, 0}, 16, {0, 1, 1, 1});
    dot->setVisible(false);
    auto touch = EventListenerTouchOneByOne::create();
    // The dot is moved before it is shown, so it does not appear at its last place first. Without
    // an audio player the touch still works, just without the beep.
    touch->onTouchBegan = [dot, img](Touch* t, Event*) {
        dot->setPosition(t->getLocation());
        dot->setVisible(true);
        if (AudioPlayer* a = getAudioPlayer()) a->play2d(img->beep(), false, 0.5f);
        return true;
    };
    touch->onTouchMoved = [dot](Touch* t, Event*) { dot->setPosition(t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, scene.get());
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [dot, img](KeyCode k, Event*) {
        if (k == KeyCode::KEY_U) openUiKit(*img);
        if (k == KeyCode::KEY_V) NativeBridge::Vibrate(400);
        // U and V have done their work by now and leave here with all other keys; only SPACE goes
        // on to the redraw.
        if (k != KeyCode::KEY_SPACE) return;
        dot->clear();
        dot->drawDot({0, 0}, 16, {1, 0, 1, 1});
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene.get());

    // Scene two is built when the timer fires, not now. The two create functions refer to each
    // other, and calling them only from timers keeps that from becoming endless recursion.
    scene->scheduleOnce(
        [img](float) {
            Director::getInstance()->replaceScene(TransitionCrossFade::create(kFadeLength, createSecondScene(*img)));
        },
        kFadeAt, "demo.fade");
    return scene;
}

std::unique_ptr<Scene> createSecondScene(const DemoImages& images) {
    auto scene = Scene::create();
    const DemoImages* img = &images;
    scene->addChild(LayerGradient::create({20, 140, 60, 255}, {10, 70, 90, 255}), -10);
    // This scene has no shifted root node, so its contents are placed from the middle of the
    // visible width.
    const float mid = Director::getInstance()->getVisibleSize().width / 2;
    scene->addChild(label("シーン２ · クロスフェード", "OmePlus-mid_min.ttf", 44, {mid, 600}));
    Sprite* card = scene->addChild(sprite(images.card(), {mid, 400}));
    card->setScale(1.5f);
    card->setColor({255, 230, 60});
    spinForever(card, 3.0f);
    // The delay is 1 + 4 = 5 s: the length of the incoming fade is added so that the full 4 s
    // remain after it.
    scene->scheduleOnce(
        [img](float) {
            Director::getInstance()->replaceScene(TransitionCrossFade::create(kFadeLength, createFirstScene(*img)));
        },
        kFadeLength + kBackAfter, "demo.back");
    return scene;
}

}  // namespace demo

// Missing pictures end the launch before the director is touched. The design resolution has to be
// set before the first scene is created, because the scene reads the visible size to place its
// nodes.
bool DemoApp::applicationDidFinishLaunching() {
    if (!images_.ok()) return false;
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(768, 1024);
    d->setAnimationInterval(1.0 / 45.0);
    d->runWithScene(demo::createFirstScene(images_));
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    if (AudioPlayer* a = getAudioPlayer()) a->pauseAll();
}

// Mirrors the move to the background, where animation stops and sounds pause. The event goes out
// last, so its listeners run after animation and sound have been told to continue.
void DemoApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    if (AudioPlayer* a = getAudioPlayer()) a->resumeAll();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_APP");
}
