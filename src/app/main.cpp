// palmora: the game's program. See `palmora --help` for the flags.
#include <memory>
#include <string>
#include <vector>

#include "app/DemoApp.h"
#include "engine/Log.h"
#include "engine/sdl/SdlRunner.h"
#include "platform/NativeBridge.h"
#include "platform/Random.h"
#include "scenes/GameApp.h"

namespace {

// The one place that decides which application runs.
std::unique_ptr<engine::Application> makeApplication(const engine::RunOptions& options) {
    // The demonstration stays for engine work.
    if (options.demo) return std::make_unique<DemoApp>();
    return std::make_unique<GameApp>();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const engine::RunOptions options = engine::parseRunOptions(args);
    if (options.seeded) platform::Random::get().seed(options.seed);
    // A headless run opens no browser: the links it would open are logged.
    if (options.headless && !NativeBridge::hasCustomLauncher())
        NativeBridge::setLauncher([](const std::vector<std::string>& argv) {
            engine::log("headless: not starting %s %s", argv.empty() ? "" : argv[0].c_str(),
                        argv.size() > 1 ? argv[1].c_str() : "");
            return true;
        });
    engine::host::RunHooks hooks;
    hooks.versionName = NativeBridge::getVersionName();
    hooks.setVibrator = [](std::function<void(int)> vibrate) { NativeBridge::setVibrateHandler(std::move(vibrate)); };
    return engine::sdl::runApplication(options, [&options] { return makeApplication(options); }, hooks);
}
