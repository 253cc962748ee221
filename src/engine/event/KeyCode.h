#pragma once
// Keys the game and the scripted runs name. The backend maps its key codes onto these.
namespace engine {

enum class KeyCode {
    KEY_NONE,
    KEY_BACK,  // the system's back action (Escape on the desktop)
    KEY_ESCAPE,
    KEY_ENTER,
    KEY_SPACE,
    KEY_TAB,
    KEY_BACKSPACE,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
    KEY_SHIFT,
    KEY_CTRL,
    KEY_ALT,
    KEY_MENU,
    // A game controller's two face buttons that mean what the screen on top makes of them:
    // A is the lever where the lever is on top and presses the focused button elsewhere;
    // B is the right stop button where the stop buttons are on top and the back key elsewhere.
    KEY_PAD_A,
    KEY_PAD_B,
};

}  // namespace engine
