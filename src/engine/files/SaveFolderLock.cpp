#include "engine/files/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/files/SaveSet.h"

namespace engine::files {

const char* const kFolderHeldText =
    "同じデータのゲームが、別のウィンドウで開かれています\nこちらでも遊べますが、データは保存されません";

namespace {

struct Held {
    dev_t dev;
    ino_t ino;
    int fd;     // -1: held by another process (remembered so the answer stays the same)
    long owner; // that process, when it said
};

std::vector<Held>& held() {
    static std::vector<Held> h;
    return h;
}

std::string lockPath(const std::string& dir) {
    std::string p = dir.empty() ? std::string("./") : dir;
    if (p.back() != '/') p += '/';
    return p + kLockName;
}

// The process id the owner wrote into the lock file, for the message; 0 when unknown.
long writtenPid(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    return n > 0 ? std::strtol(buf, nullptr, 10) : 0;
}

}  // namespace

FolderClaim claimSaveFolder(const std::string& dir, long* ownerPid) {
#ifdef __EMSCRIPTEN__
    // A browser's tabs share one store; the page decides who owns it (Web Locks).
    (void)dir;
    if (ownerPid) *ownerPid = 0;
    return savesOwned() ? FolderClaim::Owned : FolderClaim::HeldElsewhere;
#else
    if (ownerPid) *ownerPid = 0;
    const std::string path = lockPath(dir);
    // Not through a link, and never blocking on a pipe someone put in its place.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return FolderClaim::NoLock;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log("save folder: '%s' is not a plain file; two copies of the game could share these saves", path.c_str());
        return FolderClaim::NoLock;
    }
    // One answer per folder, whatever path led to it.
    for (const Held& h : held()) {
        if (h.dev == st.st_dev && h.ino == st.st_ino) {
            ::close(fd);
            if (ownerPid) *ownerPid = h.owner;
            return h.fd >= 0 ? FolderClaim::Owned : FolderClaim::HeldElsewhere;
        }
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0 && errno == EWOULDBLOCK) {
        const long pid = writtenPid(fd);
        ::close(fd);
        held().push_back({st.st_dev, st.st_ino, -1, pid});
        setSavesOwned(false, kFolderHeldText);
        if (ownerPid) *ownerPid = pid;
        return FolderClaim::HeldElsewhere;
    }
    if (r != 0) {
        // A file system without locks: nothing can be guarded, saving goes on as before.
        log("save folder: cannot lock '%s': %s", path.c_str(), std::strerror(errno));
        ::close(fd);
        return FolderClaim::NoLock;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    held().push_back({st.st_dev, st.st_ino, fd, static_cast<long>(::getpid())});
    if (ownerPid) *ownerPid = ::getpid();
    return FolderClaim::Owned;
#endif
}

void releaseSaveFoldersForTesting() {
    for (const Held& h : held())
        if (h.fd >= 0) ::close(h.fd);
    held().clear();
    setSavesOwned(true);
}

}  // namespace engine::files
