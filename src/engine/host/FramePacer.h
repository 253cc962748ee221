#pragma once
// When a real-time loop draws its next frame, at the animation interval.
//  - a frame's step is the time since the last one, held to 0..0.25 s, so a stall (a
//    debugger, a slow disk) never jumps the game by seconds
//  - a loop that fell more than a frame behind starts counting from now instead of racing
//    to catch up
//  - a frame that comes a little early (a display faster than the game, a sleep that
//    wakes a millisecond soon) still counts
namespace engine::host {

class FramePacer {
public:
    static constexpr double kLongestStep = 0.25;
    static constexpr double kEarlyShare = 0.25;  // of the interval

    // The next frame starts afresh, with a step of 0 (after the background, or while the
    // animation is stopped).
    void reset() { last_ = -1; }
    // At `now` (seconds): the step of the frame to draw when one is due, else -1.
    double tick(double now, double interval);
    // Seconds from `now` until the next frame is due; 0 when it is.
    double untilNext(double now) const;

private:
    double last_ = -1, next_ = 0;
};

}  // namespace engine::host
