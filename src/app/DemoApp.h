#pragma once
// The demonstration: every node kind the renderer draws, on two scenes that cross-fade.
//
// Scene one (fixed layout, the tests probe it):
//   top      title in the counter face; a spinning card at (690, 984)
//   y 672-928 rounded icon box 256 x 256 centred at (192, 800); reel window
//            x 448-704, y 690-890 with a spinning reel strip cut at its edges
//   y 520    four cards: plain (96), rotated 30 deg and tinted red (288),
//            flipped (480), rotated 45 deg inside a parent scaled 0.5 (672)
//   y 420    Japanese label; y 360 rounded-face label
//   y 270    seven-segment "8888" in red and a fourteen-segment "BIG 07"
//   y 200    drawing node shapes (left), an additive cloud (right)
//   y 110    two centred lines of Japanese with a line height
//   bottom   translucent bar with the version
// A touch puts a cyan dot where the finger is (and beeps); SPACE turns it magenta;
// V vibrates (a controller's rumble, else a shake); U opens the UI kit's showcase (any
// key comes back).
// After 2 s it cross-fades (1 s) to scene two, a green gradient, and back after 4 s more.
#include <memory>

#include "app/DemoImages.h"
#include "engine/base/Application.h"
#include "engine/node/Scene.h"

namespace demo {

inline constexpr float kFadeAt = 2.0f;
inline constexpr float kFadeLength = 1.0f;

std::unique_ptr<engine::Scene> createFirstScene(const DemoImages& images);
std::unique_ptr<engine::Scene> createSecondScene(const DemoImages& images);

}  // namespace demo

class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    DemoImages images_;
};
