#pragma once
// Runs an Application in the browser through the host (engine/host/Host.h: lifecycle,
// pointers, the 45 fps pacing, vibration's shake, script steps and screenshots): the WebGL
// canvas, Web Audio, the browser's events, the frames on requestAnimationFrame, and the store.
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
//  - vibration through navigator.vibrate where the browser has it, else the host's shake
//  - a script (the desktop's --script format): handed in by a test page as
//    window.palmoraTest.script (with window.palmoraTest.files, saves written into the store
//    first), or named in the URL, ?script=FILE, fetched from the site. Its frames step by
//    the animation interval on a manual clock, as a headless desktop run's do; its shots are
//    written in memory and listed in Module.shots (Module.onShot is called with each); a
//    quit step saves, stops the frames and sets Module.scriptDone. F12 shots go to
//    /screenshots/ in memory, listed the same way
// It returns at once: the browser runs the loop from then on.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/base/RunScript.h"
#include "engine/host/Host.h"

namespace engine::web {

class WebAudioPlayer;

// The host's hooks, and the browser's own.
struct RunHooks : host::RunHooks {
    // Called once the player exists and the resources are in place (loop points).
    std::function<void(WebAudioPlayer&)> setUpAudio;
};

// opt.dataDir is the store's mount point (absolute); the resources are at resourceRoot.
void runApplication(const RunOptions& opt, const std::string& resourceRoot, host::AppFactory makeApp, RunHooks hooks);

// A value of the page's URL query ("?seed=12": "12"); empty when absent.
std::string urlQueryValue(const std::string& name);

// Opens a link in a new tab (the bridge checks which links may be opened).
bool openInNewTab(const std::string& url);

// Whether the store keeps what is saved (false in a browser that refused IndexedDB).
bool storageIsPersistent();

}  // namespace engine::web
