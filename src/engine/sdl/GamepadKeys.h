#pragma once
// A game controller as the keys the game already knows, so a pad acts through the very
// paths the keyboard (and so the touch screen) takes:
//   A, or the right trigger held ...... the lever held where the lever is on top, else
//                                       Enter: the focused button
//   X / Y / B ......................... the left, centre and right stop buttons (B: the back
//                                       key where no stop button is on top)
//   left / right shoulder ............. Z / C
//   d-pad ............................. the arrows: the stop buttons, else the focus
//   Start ............................. the back key (Esc)
// A key stays down while any of its buttons is held, so letting go of one of two does
// not let go of the lever.
#include <functional>
#include <map>

#include "engine/event/KeyCode.h"

namespace engine::sdl {

class GamepadKeys {
public:
    using Emit = std::function<void(KeyCode key, bool down)>;
    // SDL_GameControllerButton and SDL_GameControllerAxis values.
    void button(int button, bool down, const Emit& emit);
    void axis(int axis, int value, const Emit& emit);
    // The pad went away: every key it holds goes up.
    void releaseAll(const std::function<void(KeyCode key)>& up);

    static KeyCode keyForButton(int button);

private:
    void hold(int source, KeyCode key, bool down, const Emit& emit);
    std::map<int, KeyCode> held_;  // source (button, or 1000 + axis) -> its key
};

}  // namespace engine::sdl
