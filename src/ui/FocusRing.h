#pragma once
// The ring round the button the keyboard or a game controller has focused: the picture
// "Common_Focus_Ring.png" cut in nine and stretched round the button as it is drawn on
// screen, a few points clear of it, pulsing gently. The engine's key focus adds one to the
// focused button as a child; install() tells it to use this one.
#include <memory>

#include "engine/node/Node.h"

class FocusRing : public engine::Node {
public:
    static constexpr const char* kImage = "img/common/Common_Focus_Ring.png";
    static constexpr float kImageSize = 96;
    static constexpr float kCorner = 40;  // the picture's corner pieces, in its pixels
    static constexpr float kInset = 14;   // from the picture's edge to the ring's outside
    static constexpr float kClear = 4;    // screen points between the button and the ring
    static constexpr float kPulse = 0.6f;
    static constexpr uint8_t kPulseLow = 170;

    // Round `box`, a part of the button in its own space.
    static std::unique_ptr<FocusRing> create(engine::Node* button, const engine::Rect& box);
    // Makes the key focus of the running director draw this ring.
    static void install();

    // The size on screen, points, of `size` in the button's space (its scale and its
    // ancestors' taken in).
    static engine::Size screenSize(const engine::Node* button, const engine::Size& size);

    void update(float dt) override;

private:
    bool initFor(engine::Node* button, const engine::Rect& box);
    void layOut(engine::Node* button);

    engine::Rect box_;
    engine::Size laidOut_;  // the button's size on screen the pieces were laid out for
};
