/*
 * Stacks a white layer, a translucent picture and a fading card, then lets a one-shot timer
 * replace the scene with the title. The constructor reads the visible size and loads a sheet
 * before init places anything by that size; create runs both and returns null if init fails.
 */
#include "scenes/SplashScene.h"

#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "scenes/TitleScene.h"

using namespace engine;

std::unique_ptr<Scene> SplashScene::createScene() {
    auto scene = Scene::create();
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<SplashScene> SplashScene::create() {
    auto s = std::make_unique<SplashScene>();
    if (!s->init()) return nullptr;
    return s;
}

SplashScene::SplashScene() {
    size_ = Director::getInstance()->getVisibleSize();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Ex_Mission.plist");
}

bool SplashScene::init() {
    if (!Layer::init()) return false;
    const float w = size_.width, h = size_.height;

    addChild(LayerColor::create(Color4B{255, 255, 255, 255}, w, h));

    auto paper = Sprite::create("Def.png");
    paper->setPosition(w / 2, h / 2);
    paper->setOpacity(204);
    addChild(std::move(paper));

    auto card = Sprite::create("Default.png");
    // On a screen 1024 high this is y = 552, 40 above the middle.
    card->setPosition(w / 2, h * 552 / 1024);
    card->setOpacity(0);
    // 0.7 + 1.5 + 0.8 = 3.0 s, equal to kShowTime: change one and the card is cut short or leaves
    // a bare screen.
    card->runAction(Sequence::create(FadeIn::create(kCardFadeIn), DelayTime::create(kCardHold),
                                     FadeOut::create(kCardFadeOut)));
    card->setName("SPLASH_CARD");
    addChild(std::move(card));

    scheduleOnce([this](float dt) { replaceScene(dt); }, kShowTime, "replaceScene");
    return true;
}

void SplashScene::replaceScene(float) { Director::getInstance()->replaceScene(TitleScene::createScene()); }
