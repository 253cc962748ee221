#pragma once
// Runs an Application in the browser: the WebGL canvas, Web Audio, input, the 45 fps loop
// on requestAnimationFrame, the page going to the background and back, and the store.
//
//  - canvas "#game"; its CSS size (the page lays it out) times devicePixelRatio is the
//    frame in pixels, followed on every resize and rotation
//  - mouse and fingers -> touches in design points (multi-touch; the page neither scrolls,
//    zooms nor opens menus over the game); keys -> keyboard listeners (Escape: back)
//  - the page hidden (visibilitychange, pagehide) -> applicationDidEnterBackground, the
//    step that saves; shown again -> applicationWillEnterForeground
//  - the writable directory is an IndexedDB store (IDBFS), read in before the game starts
//    and written out after every completed save (engine::files::flushSaves); a browser
//    that refuses the store plays on in memory and tells the page so
//  - vibration through navigator.vibrate where the browser has it, else the desktop's
//    shake of the frame
// It returns at once: the browser runs the loop from then on.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/base/RunScript.h"

namespace engine::web {

class WebAudioPlayer;

using AppFactory = std::function<std::unique_ptr<Application>()>;

// What the program adds to a run; the runner knows nothing of the program's bridge.
struct RunHooks {
    std::string versionName;  // for the log's first line
    // Handed the browser's vibration (milliseconds) once the backend is up.
    std::function<void(std::function<void(int ms)>)> setVibrator;
    // Called once the player exists and the resources are in place (loop points).
    std::function<void(WebAudioPlayer&)> setUpAudio;
};

// opt.dataDir is the store's mount point (absolute); the resources are at resourceRoot.
void runApplication(const RunOptions& opt, const std::string& resourceRoot, AppFactory makeApp, RunHooks hooks);

// A value of the page's URL query ("?seed=12": "12"); empty when absent.
std::string urlQueryValue(const std::string& name);

// Opens a link in a new tab (the bridge checks which links may be opened).
bool openInNewTab(const std::string& url);

// Whether the store keeps what is saved (false in a browser that refused IndexedDB).
bool storageIsPersistent();

}  // namespace engine::web
