/*
 * Finds, reads and replaces files. Reads by name resolve through the search paths and then go
 * through readFile(). Writes go through writeStringToFile(), which asks mayChange(), follows
 * links, and then either stages the data in the open save set or writes a temporary file and
 * renames it over the target. Failed writes are recorded per folder in toldFailures(), which keeps
 * the log from repeating a cause until a write in that folder works.
 */
#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Log.h"
#include "engine/files/Durability.h"
#include "engine/files/SaveSet.h"
#include "engine/files/SyscallGate.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// A variable that is set but empty counts as unset and falls to the next choice; with none usable,
// the folder is relative to the working directory.
std::string defaultWritablePath() {
    if (const char* d = std::getenv("PALMORA_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/palmora";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/palmora";
    return "./palmora-data";
}

// Makes different spellings of a folder compare equal: "/data/a/../x" and "/data/x" both give
// "/data". Links are not resolved.
std::string folderOf(const std::string& path) {
    std::error_code ec;
    fs::path a = fs::absolute(path, ec);
    if (ec) a = path;
    return a.lexically_normal().parent_path().string();
}

// stat follows links, so a link to a regular file passes and a dangling one does not.
bool isRegularFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() = default;

std::string FileUtils::getWritablePath() {
    // The default is picked on first use, so a setWritablePath() made earlier means the default
    // folder is never created.
    if (writablePath_.empty()) setWritablePath(defaultWritablePath());
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
    createDirectory(writablePath_);
}

void FileUtils::setResourceRoot(const std::string& dir) { resourceRoot_ = withSlash(dir); }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front) searchPaths_.insert(searchPaths_.begin(), p);
    else searchPaths_.push_back(p);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

// The first match wins, so a path added in front overrides files of the same name in later ones.
// Absolute names skip the search.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string();
    for (const auto& sp : searchPaths_) {
        std::string base = isAbsolutePath(sp) ? sp : resourceRoot_ + sp;
        std::string candidate = base + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = resourceRoot_ + name;
    if (isRegularFile(candidate)) return candidate;
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> FileUtils::readFile(const std::string& fullPath, size_t maxBytes) const {
    // Only regular files: a directory or a pipe in a file's place reads as unreadable
    // rather than as empty or blocking.
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // The check is on the open descriptor, so it describes the very file that is read below, even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came; trying again loses nothing.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) {  // grew while it was read
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return {};
    return readFile(full).value_or(std::string());
}

std::string FileUtils::resolveLinks(const std::string& path) const {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A path that does not exist is returned as it is, so a link to a file not yet written
        // still gives the place to create it.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p;
        // A relative target counts from the link's own folder: /data/save pointing to
        // ../store/save becomes /data/../store/save.
        p = target.is_absolute() ? target.string() : (fs::path(p).parent_path() / target).string();
    }
    return p;  // a loop of links: the rename then fails like any other write
}

namespace {
// Folders whose write failure was already said, with its cause: the same failure for the
// next file there is not said again until a write there works.
std::map<std::string, int>& toldFailures() {
    static std::map<std::string, int> told;
    return told;
}
}  // namespace

void FileUtils::noteWriteFailureTold(const std::string& dir, int err) const {
    // The added "x" stands for a file in dir, which gives the same key as a real file that fails
    // there.
    toldFailures()[folderOf(withSlash(dir) + "x")] = err;
}

void FileUtils::logWriteFailure(const char* what, const std::string& target, int err) const {
    auto [it, fresh] = toldFailures().try_emplace(folderOf(target), err);
    // A repeated cause is silent and a different one is logged: ENOSPC twice gives one line, then
    // EACCES gives another. A stored 0 silences every cause.
    if (!fresh && (it->second == err || it->second == 0)) return;
    it->second = err;
    log("FileUtils: %s '%s': %s", what, target.c_str(), std::strerror(err));
}

bool FileUtils::mayChange(const std::string& fullPath) const {
    if (files::savesOwned() || writablePath_.empty()) return true;
    // Pictures made for sharing are no saves; everything else there belongs to the owner.
    if (fs::path(fullPath).extension() == ".png") return true;
    // Only the file's immediate folder is compared, after both paths are normalised.
    return folderOf(fullPath) != folderOf(writablePath_ + "x");
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    if (!mayChange(fullPath)) {
        // Lets a caller that reads errno see the refusal as a cause like any other.
        errno = EPERM;
        return false;
    }
    // A linked file is replaced in its target's own folder, so the link keeps pointing at
    // the saved data.
    const std::string target = resolveLinks(fullPath);
    if (files::inSet()) {
        if (files::stageWrite(data, target)) {
            toldFailures().erase(folderOf(target));
            return true;
        }
        logWriteFailure("cannot write", target, errno);
        return false;
    }
    // The old file stays whole until the rename, so a failure before it leaves the previous data
    // in place.
    const std::string tmp = files::tempNameFor(target);
    if (!files::writeDurably(tmp, data)) {
        logWriteFailure("cannot write", target, errno);
        return false;
    }
    if (files::renamePath(tmp, target) != 0) {
        // Kept at once, before another call can change errno.
        const int err = errno;
        logWriteFailure("saving failed for", target, err);
        files::unlinkPath(tmp);
        return false;
    }
    toldFailures().erase(folderOf(target));
    // Make the rename itself durable.
    std::string dir = fs::path(target).parent_path().string();
    if (dir.empty()) dir = ".";
    // If the folder cannot be opened the write still counts as done, since the new file is already
    // in place.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Comes after the rename, because the handler must find the finished file under its final
    // name.
    files::flushSaves();
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    if (!mayChange(fullPath)) return false;
    if (files::inSet()) {
        // True here means the removal was staged, not that the file existed.
        files::stageRemove(fullPath);
        return true;
    }
    return files::unlinkPath(fullPath) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    // A rename changes both places, so either one being refused stops it.
    if (!mayChange(from) || !mayChange(to)) return false;
    return files::renamePath(from, to) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // A folder that already exists sets no error, so it counts as success.
    return !ec;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name, bool* ok) const {
    // Cleared first, so every early return below reports failure; a valid but empty dictionary
    // returns the same empty map with ok true.
    if (ok) *ok = false;
    std::string full = fullPathForFilename(name);
    if (full.empty()) return {};
    auto text = readFile(full);
    if (!text) return {};
    auto map = parsePlistDictionary(*text);
    if (!map) return {};
    if (ok) *ok = true;
    return std::move(*map);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    return writeStringToFile(writePlistDictionary(map), fullPath);
}

}  // namespace engine
