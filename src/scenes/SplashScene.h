#pragma once
// The first screen: the maker's card on white, then the title after 3 s.
#include <memory>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"

namespace engine {
class Scene;
}

class SplashScene : public engine::Layer {
public:
    static constexpr float kShowTime = 3.0f;
    static constexpr float kCardFadeIn = 0.7f;
    static constexpr float kCardHold = 1.5f;
    static constexpr float kCardFadeOut = 0.8f;

    // A scene holding one SplashScene.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<SplashScene> create();

    SplashScene();  // loads the mission popup's sheet, which any later screen may show
    bool init() override;
    // The timed switch to the title, at once.
    void replaceScene(float dt);

private:
    engine::Size size_;
};
