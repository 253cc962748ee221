/*
 * Sends vibration to an installed handler and opens web or mail links through a launcher. A post
 * becomes a share URL with its message percent-encoded, then takes the same route as other links:
 * openURL checks the text, launch prefers an installed launcher, and otherwise spawn starts
 * xdg-open as a child process. The handler, the launcher and the list of children are process-wide
 * state. Success means that the launch worked, not that a page appeared.
 */
#include "platform/NativeBridge.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "platform/Links.h"

#ifndef PALMORA_VERSION
#define PALMORA_VERSION "0.0.0"
#endif

extern char** environ;

namespace {

// Built on first use, so other static objects may install a handler before main whatever their
// construction order.
std::function<void(int)>& vibrateHandler() {
    static std::function<void(int)> h;
    return h;
}

NativeBridge::Launcher& customLauncher() {
    static NativeBridge::Launcher l;
    return l;
}

// Browsers started earlier are reaped here so they never linger as zombies.
std::vector<pid_t>& children() {
    static std::vector<pid_t> c;
    return c;
}

// Runs at the start of each spawn, so a browser that has exited stays in the list until the next
// link is opened. The Emscripten branch never calls it, hence the attribute.
[[maybe_unused]] void reapChildren() {
    auto& c = children();
    for (auto it = c.begin(); it != c.end();) {
        int status = 0;
        pid_t r = waitpid(*it, &status, WNOHANG);
        // WNOHANG makes waitpid return 0 for a child still running, which stays listed; a negative
        // result drops the entry too, so it is not polled forever.
        if (r == *it || r < 0) it = c.erase(it);
        else ++it;
    }
}

bool spawn(const std::vector<std::string>& argv) {
#if defined(__EMSCRIPTEN__)
    // A browser starts no programs: the web program installs a launcher that opens tabs.
    engine::log("cannot start %s here", argv.empty() ? "a program" : argv[0].c_str());
    return false;
#else
    reapChildren();
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the spawn call; the null entry after them
    // ends the vector.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);  // the browser outlives the game
#endif
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so rc goes to strerror.
    int rc = posix_spawnp(&pid, args[0], &fa, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        engine::log("cannot start %s: %s", args[0], std::strerror(rc));
        return false;
    }
    children().push_back(pid);
    return true;
#endif
}

bool launch(const std::vector<std::string>& argv) {
    if (auto& l = customLauncher()) return l(argv);
    return spawn(argv);
}

// Only web and mail links go to the browser; anything else (a path, an option) is refused.
bool isSafeLink(const std::string& url) {
    auto starts = [&](const char* p) { return url.compare(0, std::strlen(p), p) == 0; };
    if (!(starts("https://") || starts("http://") || starts("mailto:"))) return false;
    // Bytes are read unsigned so that UTF-8 bytes from 0x80 up pass; as signed values they would
    // be below 0x20 and refused.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

void NativeBridge::Vibrate(int ms) {
    if (ms <= 0) return;
    if (auto& h = vibrateHandler()) h(ms);
}

bool NativeBridge::appInstalledOrNot(const std::string&) {
    return hasCustomLauncher() || isOnPath("xdg-open");
}

int NativeBridge::postMessage(int service, const std::string& message, const std::string& imagePath) {
    if (service != 0) {
        engine::log("posting: unknown service %d", service);
        return 2;
    }
    if (!imagePath.empty()) engine::log("posting: the screenshot is at %s", imagePath.c_str());
    return openURL(shareUrl(message)) ? 0 : 1;
}

bool NativeBridge::openURL(const std::string& url) {
    if (!isSafeLink(url)) {
        engine::log("not opening '%s': only http, https and mailto links are opened", url.c_str());
        return false;
    }
    return launch({"xdg-open", url});
}

std::string NativeBridge::getVersionName() { return PALMORA_VERSION; }

void NativeBridge::setVibrateHandler(std::function<void(int)> handler) { vibrateHandler() = std::move(handler); }
void NativeBridge::setLauncher(Launcher launcher) { customLauncher() = std::move(launcher); }
bool NativeBridge::hasCustomLauncher() { return static_cast<bool>(customLauncher()); }

std::string NativeBridge::urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The high four bits pick the first digit and the low four the second: a space, 0x20,
            // becomes %20.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string NativeBridge::shareUrl(const std::string& message) {
    return std::string(platform::links::kShareIntent) + urlEncode(message);
}

bool NativeBridge::isOnPath(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The bound includes size() so that a trailing empty entry is examined: for "/bin:" the last
    // round starts at 5 and searches the current directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        std::string full = dir + "/" + program;
        struct stat st {};
        // Directories can carry the execute bit as well, so access alone would accept one.
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
