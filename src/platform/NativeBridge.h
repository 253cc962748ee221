#pragma once
// The app's native side on the desktop: vibration, posting, links, the version name.
// No windowing code here: the SDL layer installs the vibration handler (controller rumble
// or a shake of the screen), and links open in the system browser through xdg-open,
// started directly with an argument vector (no shell ever sees a URL).
#include <functional>
#include <string>
#include <vector>

class NativeBridge {
public:
    // Asks the platform to vibrate for ms milliseconds; nothing happens without a handler.
    // Callers check the vibration setting, not this.
    static void Vibrate(int ms);

    // Whether the social posting app can be used: here, whether a browser can be opened.
    static bool appInstalledOrNot(const std::string& app = "twitter");

    // Posts `message` to the social network (service 0, the short-message service) by
    // opening its web share page; the picture stays at imagePath for the player to attach.
    // 0 when the page was opened, 1 when it could not be, 2 for an unknown service.
    static int postMessage(int service, const std::string& message, const std::string& imagePath);

    // Opens a link in the system browser; false when no browser could be started.
    static bool openURL(const std::string& url);

    // The project version ("1.0.0").
    static std::string getVersionName();

    // --- plumbing ---------------------------------------------------------------------------
    static void setVibrateHandler(std::function<void(int ms)> handler);
    // Starts a program: argv[0] is looked up in PATH. Returns true when it started.
    // Empty restores the real one (posix_spawnp); tests and headless runs install their own.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void setLauncher(Launcher launcher);
    static bool hasCustomLauncher();

    // Percent-encoding of every byte outside the unreserved set (RFC 3986).
    static std::string urlEncode(const std::string& text);
    // The share page that posts `message`.
    static std::string shareUrl(const std::string& message);
    // Whether an executable of that name is on PATH.
    static bool isOnPath(const std::string& program);
};
