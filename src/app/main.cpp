// palmora: the game's program. See `palmora --help` for the flags.
#include <memory>
#include <string>
#include <vector>

#include "app/DemoApp.h"
#include "engine/sdl/SdlRunner.h"

namespace {

// The one place that decides which application runs.
std::unique_ptr<engine::Application> makeApplication(const engine::sdl::RunOptions& options) {
    if (options.demo) return std::make_unique<DemoApp>();
    // The game's screens are not there yet: the demonstration stands in for them.
    return std::make_unique<DemoApp>();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const engine::sdl::RunOptions options = engine::sdl::parseRunOptions(args);
    return engine::sdl::runApplication(options, [&options] { return makeApplication(options); });
}
