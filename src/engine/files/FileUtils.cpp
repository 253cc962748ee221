#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/files/Durability.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string defaultWritablePath() {
    if (const char* d = std::getenv("PALMORA_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/palmora";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/palmora";
    return "./palmora-data";
}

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

std::optional<std::string> FileUtils::readFile(const std::string& fullPath) const {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return {};
    return readFile(full).value_or(std::string());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    static std::atomic<unsigned> counter{0};
    const std::string tmp = fullPath + ".tmp." + std::to_string(::getpid()) + "." +
                            std::to_string(counter.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write '%s': %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        log("FileUtils: saving '%s' failed: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = fs::path(fullPath).parent_path().string();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    files::flushSaves();
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const { return ::unlink(fullPath.c_str()) == 0; }

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name, bool* ok) const {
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
