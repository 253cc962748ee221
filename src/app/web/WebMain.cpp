// palmora in the browser: the game's program on the engine's web backend. The page
// (index.html, page.js) loads it once the data package and the web fonts are in.
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/web/WebAudioPlayer.h"
#include "engine/web/WebRunner.h"
#include "platform/NativeBridge.h"
#include "platform/Random.h"
#include "scenes/GameApp.h"

namespace {

// Where the data package puts the resources, and where the store is mounted.
constexpr const char* kResourceRoot = "/res";
constexpr const char* kSaveDir = "/palmora";
// Loop points of the compressed music, written by the web resource converter.
constexpr const char* kLoopPoints = "sound/loops.json";

void setUpLoopPoints(engine::web::WebAudioPlayer& player) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kLoopPoints)) return;  // uncompressed sounds loop whole
    rapidjson::Document doc;
    const std::string text = files->getStringFromFile(kLoopPoints);
    if (doc.Parse(text.c_str()).HasParseError() || !doc.IsObject()) {
        engine::log("%s is not a JSON object: music loops over whole files", kLoopPoints);
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const rapidjson::Value& v = it->value;
        if (!v.IsObject() || !v.HasMember("loopStart") || !v.HasMember("loopEnd") || !v["loopStart"].IsNumber() ||
            !v["loopEnd"].IsNumber()) {
            engine::log("%s: no loop points for '%s'", kLoopPoints, it->name.GetString());
            continue;
        }
        const std::string full = files->fullPathForFilename(it->name.GetString());
        if (!full.empty()) player.setLoopPoints(full, v["loopStart"].GetDouble(), v["loopEnd"].GetDouble());
    }
}

}  // namespace

int main() {
    engine::RunOptions options;
    options.dataDir = kSaveDir;
    // ?seed=N seeds the random source as --seed N does on the desktop.
    if (const std::string seed = engine::web::urlQueryValue("seed"); !seed.empty()) {
        const engine::RunOptions parsed = engine::parseRunOptions({"--seed", seed});
        if (parsed.error.empty() && parsed.seeded) platform::Random::get().seed(parsed.seed);
        else engine::log("?seed=%s: %s", seed.c_str(), parsed.error.c_str());
    }
    // ?verbose=1 puts the trace lines (taps, the background and back) in the console.
    if (engine::web::urlQueryValue("verbose") == "1") engine::setVerbose(true);
    // Links and posts open in a new tab; the bridge still decides which links may open.
    NativeBridge::setLauncher([](const std::vector<std::string>& argv) {
        return argv.size() == 2 && argv[0] == "xdg-open" && engine::web::openInNewTab(argv[1]);
    });
    engine::web::RunHooks hooks;
    hooks.versionName = NativeBridge::getVersionName();
    hooks.setVibrator = [](std::function<void(int)> vibrate) { NativeBridge::setVibrateHandler(std::move(vibrate)); };
    hooks.setUpAudio = setUpLoopPoints;
    engine::web::runApplication(options, kResourceRoot, [] { return std::make_unique<GameApp>(); }, hooks);
    return 0;
}
