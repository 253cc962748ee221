// palmora: the game's program. See `palmora --help` for the flags.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoApp.h"
#include "data/SaveTransfer.h"
#include "data/StoreFile.h"
#include "engine/files/FileUtils.h"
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

// --export FILE / --import FILE: the saves as one file (the browser page's too), then exit.
// Answers -1 when neither flag is given; they are taken out of args.
int transferSaves(std::vector<std::string>& args) {
    std::string mode, file;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--export" && args[i] != "--import") continue;
        if (i + 1 >= args.size() || !mode.empty()) {
            std::fprintf(stderr, "palmora: %s wants one file\n", args[i].c_str());
            return 2;
        }
        mode = args[i];
        file = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        --i;
    }
    if (mode.empty()) return -1;
    const engine::RunOptions options = engine::parseRunOptions(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "palmora: %s\n", options.error.c_str());
        return 2;
    }
    auto* files = engine::FileUtils::getInstance();
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    const std::string dir = files->getWritablePath();
    // The folder taken as the game takes it (a running copy keeps it; an import is then
    // refused), and a save cut short by a crash finished or dropped first.
    datastore::openSaveFolder(dir);
    const std::string version = NativeBridge::getVersionName();
    if (mode == "--export") {
        if (datastore::readStoreFiles(dir).empty()) {
            std::fprintf(stderr, "palmora: no saves in %s\n", dir.c_str());
            return 1;
        }
        const std::string text = datastore::exportSaves(dir, version);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "palmora: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("palmora: the saves of %s written to %s\n", dir.c_str(), file.c_str());
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "palmora: cannot read %s\n", file.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const bool hadSaves = !datastore::readStoreFiles(dir).empty();
    if (!datastore::importSaves(dir, text, version, &error)) {
        std::fprintf(stderr, "palmora: %s\n", error.c_str());
        return 1;
    }
    std::printf("palmora: the saves of %s replaced by %s%s%s%s\n", dir.c_str(), file.c_str(),
                hadSaves ? " (the previous ones are in " : "", hadSaves ? (dir + datastore::kSaveBackupName).c_str() : "",
                hadSaves ? ")" : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const int done = transferSaves(args); done >= 0) return done;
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
    const int rc = engine::sdl::runApplication(options, [&options] { return makeApplication(options); }, hooks);
    if (options.help)
        std::fputs("The saves as one file (the browser's 保存データを書き出す / 読み込む use the same):\n"
                   "  --export FILE      write the saves to FILE, then exit\n"
                   "  --import FILE      check FILE whole, keep the current saves beside them as a backup,\n"
                   "                     put those of FILE in their place, then exit\n",
                   stdout);
    return rc;
}
