/*
 * Checks the resource and save folders on disk and turns the first problem found into one message,
 * with an empty string meaning none. The resource check only looks, while the save check also
 * creates the folder and notes a failure with FileUtils.
 */
#include "engine/files/StartChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/files/FileUtils.h"

namespace fs = std::filesystem;

namespace engine::files {

namespace {

bool isDirectory(const std::string& p) {
    struct stat st {};
    // stat follows links, so a link to a folder passes.
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr const char* kHowToFix = "build them (make build) or point PALMORA_RESOURCES at them";

}  // namespace

std::string resourcesProblem(const std::string& root) {
    if (root.empty()) return std::string("the game's resources cannot be found: ") + kHowToFix;
    if (!isDirectory(root))
        return "the game's resources are missing: there is no folder '" + root + "'; " + kHowToFix;
    // X_OK on a folder is the right to reach files inside it; R_OK alone only lets names be
    // listed.
    if (!isDirectory(root + "/img") || ::access((root + "/img").c_str(), R_OK | X_OK) != 0)
        return "the game's resources in '" + root + "' are incomplete or unreadable (no img/ folder); " + kHowToFix;
    return {};
}

std::string saveFolderProblem(const std::string& dir) {
    std::error_code ec;
    // An error here is not final: the folder test below decides, and ec only supplies the reason.
    fs::create_directories(dir, ec);
    int err = 0;
    std::string what;
    if (!isDirectory(dir)) {
        // Something that is no folder stands in the way: that is what every write will meet.
        err = !ec || ec == std::errc::file_exists || ec == std::errc::not_a_directory ? ENOTDIR : ec.value();
        what = "cannot be created";
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        // Kept at once, since later calls may change errno before the message is built.
        err = errno;
        what = "cannot be written";
    } else {
        return {};
    }
    FileUtils::getInstance()->noteWriteFailureTold(dir, 0);
    return "the save folder '" + dir + "' " + what + " (" + std::strerror(err) +
           "): the game plays, but nothing is saved; choose another with --data-dir";
}

}  // namespace engine::files
