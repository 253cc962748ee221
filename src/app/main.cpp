// palmora: the game's program. See `palmora --help` for the flags.
#include <memory>
#include <string>
#include <vector>

#include "app/DemoApp.h"
#include "engine/sdl/SdlRunner.h"
#include "platform/Random.h"
#include "scenes/GameApp.h"

namespace {

// The one place that decides which application runs.
std::unique_ptr<engine::Application> makeApplication(const engine::sdl::RunOptions& options) {
    // The demonstration stays for engine work.
    if (options.demo) return std::make_unique<DemoApp>();
    return std::make_unique<GameApp>();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const engine::sdl::RunOptions options = engine::sdl::parseRunOptions(args);
    if (options.seeded) platform::Random::get().seed(options.seed);
    return engine::sdl::runApplication(options, [&options] { return makeApplication(options); });
}
