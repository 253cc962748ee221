#include "engine/files/SaveSet.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/Log.h"
#include "engine/files/Durability.h"
#include "engine/files/SyscallGate.h"

namespace fs = std::filesystem;

namespace engine::files {

namespace {

constexpr const char* kJournalHeader = "PALMORA-SAVE-SET 1";
constexpr const char* kJournalEnd = "END";

struct Entry {
    std::string target;
    std::string temp;  // empty: the target is removed
};

struct OpenSet {
    int depth = 0;
    bool failed = false;
    std::string dir;
    std::vector<Entry> entries;  // one per target, in first-staged order
};

OpenSet& current() {
    static OpenSet s;
    return s;
}

std::string dirOf(const std::string& path) {
    std::string d = fs::path(path).parent_path().string();
    return d.empty() ? "." : d;
}

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Entry* find(const std::string& target) {
    for (auto& e : current().entries)
        if (e.target == target) return &e;
    return nullptr;
}

void dropTemp(Entry& e) {
    if (!e.temp.empty()) unlinkPath(e.temp);
    e.temp.clear();
}

void discard() {
    for (auto& e : current().entries) dropTemp(e);
    current().entries.clear();
}

// Tab-separated lines: "W\ttemp\ttarget" or "R\t\ttarget". Paths with a tab or a newline
// cannot be recorded; the set then fails rather than writing a journal it could misread.
bool journalText(const std::vector<Entry>& entries, std::string& out) {
    std::ostringstream os;
    os << kJournalHeader << '\n';
    for (const auto& e : entries) {
        for (const std::string* p : {&e.temp, &e.target})
            if (p->find_first_of("\t\n") != std::string::npos) return false;
        os << (e.temp.empty() ? 'R' : 'W') << '\t' << e.temp << '\t' << e.target << '\n';
    }
    os << kJournalEnd << '\n';
    out = os.str();
    return true;
}

bool parseJournal(const std::string& text, std::vector<Entry>& entries) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader) return false;
    while (std::getline(in, line)) {
        if (line == kJournalEnd) return true;
        size_t a = line.find('\t');
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos || a != 1 || (line[0] != 'W' && line[0] != 'R')) return false;
        Entry e{line.substr(b + 1), line.substr(a + 1, b - a - 1)};
        if (e.target.empty() || (line[0] == 'W') == e.temp.empty()) return false;
        entries.push_back(std::move(e));
    }
    return false;  // no end line: not a journal this code wrote whole
}

// Only what this code writes is acted on: a temporary beside its target, and removals
// inside the journal's own directory. A hand-made journal cannot move or delete elsewhere.
bool plausible(const std::vector<Entry>& entries, const std::string& dir) {
    for (const auto& e : entries) {
        if (e.temp.empty()) {
            if (withSlash(dirOf(e.target)) != dir || e.target.find("/../") != std::string::npos) return false;
        } else if (e.temp.compare(0, e.target.size() + 5, e.target + ".tmp.") != 0 ||
                   !isTempName(fs::path(e.temp).filename().string())) {
            return false;
        }
    }
    return true;
}

void apply(const std::vector<Entry>& entries) {
    std::set<std::string> dirs;
    for (const auto& e : entries) {
        if (e.temp.empty()) {
            if (unlinkPath(e.target) != 0 && errno != ENOENT)
                log("save set: cannot remove '%s': %s", e.target.c_str(), std::strerror(errno));
        } else if (renamePath(e.temp, e.target) != 0 && errno != ENOENT) {
            // ENOENT: already renamed before an earlier crash.
            log("save set: cannot put '%s' in place: %s", e.target.c_str(), std::strerror(errno));
        }
        dirs.insert(dirOf(e.target));
    }
    for (const auto& d : dirs) syncDir(d);
}

bool readWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

void removeStrayTemps(const std::string& dir, const std::string& onlyFor = {}) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stray;
    const std::string ownTag = ".tmp." + std::to_string(::getpid()) + ".";
    while (dirent* ent = ::readdir(d)) {
        std::string name = ent->d_name;
        if (!isTempName(name)) continue;
        // A set of this process may be open (a store first reached inside a save point):
        // its own temporaries stay.
        if (inSet() && name.find(ownTag) != std::string::npos) continue;
        if (!onlyFor.empty() && name.compare(0, onlyFor.size() + 5, onlyFor + ".tmp.") != 0) continue;
        stray.push_back(withSlash(dir) + name);
    }
    ::closedir(d);
    for (const auto& p : stray) {
        if (unlinkPath(p) == 0) log("save set: removed a temporary file left behind: '%s'", p.c_str());
    }
}

}  // namespace

std::string tempNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
}

bool isTempName(const std::string& name) {
    // NAME.tmp.PID.N
    size_t at = name.rfind(".tmp.");
    if (at == std::string::npos || at == 0) return false;
    std::string rest = name.substr(at + 5);
    size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return false;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dot && (rest[i] < '0' || rest[i] > '9')) return false;
    return true;
}

void beginSet(const std::string& dir) {
    OpenSet& s = current();
    if (s.depth++ == 0) {
        s.failed = false;
        s.dir = withSlash(dir);
        s.entries.clear();
    }
}

bool inSet() { return current().depth > 0; }

namespace {
struct Ownership {
    bool owned = true;
    std::string why;
};
Ownership& ownership() {
    static Ownership o;
    return o;
}
}  // namespace

void setSavesOwned(bool owned, std::string why) {
    ownership().owned = owned;
    ownership().why = owned ? std::string() : std::move(why);
}
bool savesOwned() { return ownership().owned; }
const std::string& savesNotOwnedReason() { return ownership().why; }

bool stageWrite(const std::string& data, const std::string& target) {
    OpenSet& s = current();
    Entry* e = find(target);
    if (!e) {
        s.entries.push_back({target, {}});
        e = &s.entries.back();
    }
    dropTemp(*e);  // a later save of the same file in one set supersedes the earlier one
    std::string temp = tempNameFor(target);
    if (!writeDurably(temp, data)) {
        s.failed = true;
        e->temp.clear();
        return false;
    }
    e->temp = std::move(temp);
    return true;
}

void stageRemove(const std::string& target) {
    OpenSet& s = current();
    Entry* e = find(target);
    if (!e) {
        s.entries.push_back({target, {}});
        return;
    }
    dropTemp(*e);
}

bool endSet() {
    OpenSet& s = current();
    if (s.depth == 0) return true;
    if (--s.depth > 0) return !s.failed;
    std::vector<Entry> entries = std::move(s.entries);
    s.entries.clear();
    if (!savesOwned()) {
        for (auto& e : entries) dropTemp(e);
        return false;
    }
    if (s.failed) {
        for (auto& e : entries) dropTemp(e);
        log("save set: a file could not be written; nothing of this save was put in place");
        return false;
    }
    if (entries.empty()) return true;
    std::string text;
    const std::string journal = s.dir + kJournalName;
    bool ok = journalText(entries, text);
    std::set<std::string> dirs{dirOf(journal)};
    for (const auto& e : entries) dirs.insert(dirOf(e.target));
    // The temporaries' names must last before the journal that points at them does.
    for (const auto& d : dirs) syncDir(d);
    const std::string journalTemp = tempNameFor(journal);
    ok = ok && writeDurably(journalTemp, text);
    if (ok && renamePath(journalTemp, journal) != 0) {
        log("save set: cannot record the journal '%s': %s", journal.c_str(), std::strerror(errno));
        unlinkPath(journalTemp);
        ok = false;
    }
    if (!ok) {
        for (auto& e : entries) dropTemp(e);
        return false;
    }
    syncDir(dirOf(journal));  // the commit point
    apply(entries);
    unlinkPath(journal);
    flushSaves();
    return true;
}

void recover(const std::string& rawDir, const std::vector<std::string>& extraTargets) {
    const std::string dir = withSlash(rawDir);
    const std::string journal = dir + kJournalName;
    std::string text;
    if (readWhole(journal, text)) {
        std::vector<Entry> entries;
        if (parseJournal(text, entries) && plausible(entries, dir)) {
            log("save set: finishing a save that was interrupted (%zu files)", entries.size());
            apply(entries);
        } else {
            log("save set: ignoring a damaged journal '%s'", journal.c_str());
        }
        unlinkPath(journal);
        syncDir(dir);
        flushSaves();
    }
    removeStrayTemps(dir.empty() ? "." : dir);
    for (const auto& t : extraTargets) {
        if (dirOf(t) + "/" == dir) continue;
        removeStrayTemps(dirOf(t), fs::path(t).filename().string());
    }
}

void failPoint() {
    static const long failAt = [] {
        const char* v = std::getenv("PALMORA_FAIL_AT");
        return v && *v ? std::strtol(v, nullptr, 10) : 0L;
    }();
    static long count = 0;
    if (failAt > 0 && ++count == failAt) ::_exit(kFailExitCode);
}

}  // namespace engine::files

namespace engine::files {

bool writeDurably(const std::string& path, const std::string& data) {
    failPoint();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    bool ok = true;
    while (ok && left > 0) {
        failPoint();
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else if (n == 0) {
            errno = ENOSPC;
            ok = false;
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        errno = saved;
    }
    return ok;
}

int renamePath(const std::string& from, const std::string& to) {
    failPoint();
    return ::rename(from.c_str(), to.c_str());
}

int unlinkPath(const std::string& path) {
    failPoint();
    return ::unlink(path.c_str());
}

}  // namespace engine::files
