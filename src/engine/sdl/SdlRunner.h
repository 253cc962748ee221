#pragma once
// Runs an Application on SDL: the window (or offscreen frames), sound, input, vibration,
// the 45 fps loop, background and foreground, and scripted runs.
//
//  - window "Palmora", portrait, ~85% of the usable display height at the design aspect,
//    resizable (the visible width follows the window; nothing is stretched)
//  - mouse and fingers -> one-by-one touches in design points; keys -> keyboard listeners
//    (Escape is the back key)
//  - minimised or hidden -> applicationDidEnterBackground; restored -> ...WillEnterForeground
//  - closing the window, a script's quit or the end of --seconds run the background step
//    (the game saves there) and then quit
//  - headless: a software renderer on a surface, a manual clock stepped by whole frames,
//    the engine's silent audio player, links logged instead of opened
//  - vibration (handed to the program through RunHooks) rumbles a game controller, else
//    shakes the frame, decaying
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/base/RunScript.h"
#include "engine/base/Shake.h"
#include "engine/base/Types.h"

namespace engine::sdl {

using AppFactory = std::function<std::unique_ptr<Application>()>;

// What the program adds to a run; the runner knows nothing of the program's bridge.
struct RunHooks {
    std::string versionName;  // for the log's first line
    // Handed the backend's vibration (milliseconds) once it is up, and an empty function
    // before the backend goes.
    std::function<void(std::function<void(int ms)>)> setVibrator;
};

// Returns the process exit code: 0, 1 when the run failed (a shot not written, a missing
// asset with --strict-assets, no window), 2 for a wrong command line or script.
int runApplication(const RunOptions& options, const AppFactory& makeApp, const RunHooks& hooks = {});

// $PALMORA_RESOURCES, else resources/ beside the running program.
std::string findResourceRoot();

// The vibration shake (engine/base/Shake.h).
using engine::shakeOffset;

// The window size for a display's usable height: 85% of it, at the 768:1024 aspect.
void defaultWindowSize(int usableWidth, int usableHeight, int* width, int* height);

}  // namespace engine::sdl
