/*
 * Turns controller buttons and the right trigger into key presses and releases. button() and
 * axis() reduce an event to a source number and a key and pass both to hold(), which records them
 * in held_ and emits only when a key gains its first source or loses its last. releaseAll()
 * empties the same map.
 */
#include "engine/sdl/GamepadKeys.h"

#include <SDL_gamecontroller.h>

namespace engine::sdl {

namespace {
// Lifts axis numbers clear of the button numbers, since both index the one map held_.
constexpr int kAxisSource = 1000;
// Pressed past the middle, let go below a quarter: a trigger resting near the line does
// not chatter.
constexpr int kTriggerDown = 16384, kTriggerUp = 8192;
}  // namespace

KeyCode GamepadKeys::keyForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::KEY_PAD_A;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::KEY_PAD_B;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::KEY_Z;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::KEY_X;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::KEY_C;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::KEY_UP_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::KEY_BACK;
        default: return KeyCode::KEY_NONE;
    }
}

void GamepadKeys::hold(int source, KeyCode key, bool down, const Emit& emit) {
    auto holders = [this](KeyCode k) {
        int n = 0;
        for (const auto& [src, held] : held_) n += held == k;
        return n;
    };
    const bool wasHeld = held_.count(source) > 0;
    // A repeated press, or the release of a source that was not recorded, ends here.
    if (down == wasHeld) return;
    if (down) {
        // Counted before the source is added: with X holding KEY_Z, the left shoulder finds one
        // holder and emits nothing, and KEY_Z goes up only when both are released.
        const bool first = holders(key) == 0;
        held_[source] = key;
        if (first) emit(key, true);
    } else {
        held_.erase(source);
        if (holders(key) == 0) emit(key, false);
    }
}

void GamepadKeys::button(int button, bool down, const Emit& emit) {
    const KeyCode key = keyForButton(button);
    if (key != KeyCode::KEY_NONE) hold(button, key, down, emit);
}

void GamepadKeys::axis(int axis, int value, const Emit& emit) {
    if (axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
    const int source = kAxisSource + axis;
    // A reading between the two thresholds, say 12000, matches neither branch and keeps the
    // present state.
    const bool held = held_.count(source) > 0;
    if (!held && value >= kTriggerDown) hold(source, KeyCode::KEY_PAD_A, true, emit);
    else if (held && value <= kTriggerUp) hold(source, KeyCode::KEY_PAD_A, false, emit);
}

void GamepadKeys::releaseAll(const std::function<void(KeyCode)>& up) {
    std::map<int, KeyCode> was;
    // Emptied before the callbacks run, so a callback that leads back here finds nothing held.
    was.swap(held_);
    std::map<KeyCode, bool> sent;
    for (const auto& [src, key] : was)
        if (!sent[key]) {
            sent[key] = true;
            up(key);
        }
}

}  // namespace engine::sdl
