#pragma once
// Runs an Application on SDL through the host (engine/host/Host.h, which holds the
// lifecycle, pointers, pacing, vibration, scripts and screenshots): the window (or
// offscreen frames), sound, SDL's events, the game controller, signals and the resources.
//
//  - window "Palmora", portrait, ~85% of the usable display height at the design aspect,
//    resizable; the drawing follows the drawable's real size every frame (also fullscreen
//    without a window manager): a narrower window shows less width, a wider one keeps the
//    design area in the middle with black beside it, so taps stay in design points
//  - mouse and fingers -> one-by-one touches in design points; keys -> keyboard listeners,
//    and Esc / Enter press the front-most marked back / main button (EventDispatcher.h);
//    F12 -> a numbered screenshot on any screen; a game controller -> keys (GamepadKeys.h)
//  - minimised or hidden -> applicationDidEnterBackground; restored -> ...WillEnterForeground
//  - closing the window, a signal, a script's quit or the end of --seconds run the
//    background step (the game saves there); a window run then ends at once, a second
//    signal ends the process at once
//  - headless: a software renderer on a surface, a manual clock stepped by whole frames,
//    the engine's silent audio player, links logged instead of opened
//  - vibration (handed to the program through RunHooks) rumbles a game controller, else
//    shakes the frame, decaying
#include <SDL_rect.h>

#include <string>

#include "engine/base/RunScript.h"
#include "engine/host/Host.h"

namespace engine::sdl {

// Returns the process exit code: 0, 1 when the run failed (a shot not written, a missing
// asset with --strict-assets, no resources, no window), 2 for a wrong command line or script.
int runApplication(const RunOptions& options, const host::AppFactory& makeApp, const host::RunHooks& hooks = {});

// $PALMORA_RESOURCES, else resources/ beside the running program.
std::string findResourceRoot();

// The window size for a display's usable height: 85% of it, at the 768:1024 aspect.
void defaultWindowSize(int usableWidth, int usableHeight, int* width, int* height);

// SIGINT, SIGTERM and SIGHUP: the first asks the loop to save and quit (quitSignalled), a second
// ends the process at once with 128 + the signal, also when the loop does not answer.
void installQuitSignals();
bool quitSignalled();

// Where the 768 x 1024 design area is drawn in a drawable of w x h pixels: full height,
// centred, never wider than the design's aspect (a wide window gets black bars, so
// scripted and real taps land in design points whatever the window); a narrower one is
// filled and its visible width follows.
SDL_Rect designArea(int w, int h);

}  // namespace engine::sdl
