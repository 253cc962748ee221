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
#include <map>
#include <set>
#include <sstream>

#include "engine/Log.h"
#include "engine/files/Durability.h"
#include "engine/files/SyscallGate.h"

namespace fs = std::filesystem;

namespace engine::files {

namespace {

// Version 2 records paths relative to the journal's folder (absolute only for a file reached
// through a link), so a set is finished right whatever the working directory of the next
// start. Version 1 recorded paths as the process saw them; its absolute paths still read.
constexpr const char* kJournalHeader = "PALMORA-SAVE-SET 2";
constexpr const char* kJournalHeaderV1 = "PALMORA-SAVE-SET 1";
constexpr const char* kJournalEnd = "END";
// Far beyond any journal this code writes (a few hundred bytes a file).
constexpr size_t kMaxJournalBytes = 64 * 1024;

struct Entry {
    std::string target;
    std::string temp;  // empty: the target is removed
};

struct OpenSet {
    int depth = 0;
    bool failed = false;
    bool told = false;  // the failure is already in the log
    bool failingTold = false;  // sets have failed since the last one that landed, and it was said
    std::string dir;
    std::vector<Entry> entries;  // one per target, in first-staged order
};

// The one set shared by all functions here. It has no lock, so callers must not stage from several
// threads at once.
OpenSet& current() {
    static OpenSet s;
    return s;
}

// A bare file name has no parent, so "a.plist" gives "." and the result can always be opened as a
// directory.
std::string dirOf(const std::string& path) {
    std::string d = fs::path(path).parent_path().string();
    return d.empty() ? "." : d;
}

// An empty path stays empty; adding a slash would turn a relative name into one at the file
// system's root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// Absolute and without "." or ".." steps; links are left as they are.
fs::path normal(const std::string& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p.empty() ? "." : p, ec);
    if (ec) a = p;
    a = a.lexically_normal();
    if (a.has_filename() || a == a.root_path()) return a;
    return a.parent_path();  // "dir/" -> "dir"
}

// How a path is written in a journal kept in folder: its bare name when it lies there.
std::string recordPath(const std::string& path, const fs::path& folder) {
    const fs::path p = normal(path);
    return p.parent_path() == folder ? p.filename().string() : p.string();
}

// A journal's path back to a file: relative ones against the journal's folder.
std::string resolveRecorded(const std::string& rec, const fs::path& folder) {
    const fs::path p(rec);
    return (p.is_absolute() ? p : folder / p).lexically_normal().string();
}

// A rename or a new name survives a power loss only once its directory is flushed too. Failures
// are not reported.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Paths are compared as text. The pointer holds only until entries next grows.
Entry* find(const std::string& target) {
    for (auto& e : current().entries)
        if (e.target == target) return &e;
    return nullptr;
}

// Clearing temp also turns the entry into a removal, which stageRemove relies on.
void dropTemp(Entry& e) {
    if (!e.temp.empty()) unlinkPath(e.temp);
    e.temp.clear();
}

// Tab-separated lines: "W\ttemp\ttarget" or "R\t\ttarget". Paths with a tab or a newline
// cannot be recorded; the set then fails rather than writing a journal it could misread.
bool journalText(const std::vector<Entry>& entries, const std::string& dir, std::string& out) {
    std::ostringstream os;
    os << kJournalHeader << '\n';
    const fs::path folder = normal(dir);
    for (const auto& e : entries) {
        const std::string temp = e.temp.empty() ? std::string() : recordPath(e.temp, folder);
        const std::string target = recordPath(e.target, folder);
        for (const std::string* p : {&temp, &target})
            if (p->find_first_of("\t\n") != std::string::npos) return false;
        os << (e.temp.empty() ? 'R' : 'W') << '\t' << temp << '\t' << target << '\n';
    }
    os << kJournalEnd << '\n';
    out = os.str();
    return true;
}

bool parseJournal(const std::string& text, const fs::path& folder, std::vector<Entry>& entries) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) return false;
    const bool v1 = line == kJournalHeaderV1;
    if (!v1 && line != kJournalHeader) return false;
    while (std::getline(in, line)) {
        if (line == kJournalEnd) return true;
        size_t a = line.find('\t');
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos || a != 1 || (line[0] != 'W' && line[0] != 'R')) return false;
        Entry e{line.substr(b + 1), line.substr(a + 1, b - a - 1)};
        if (e.target.empty() || (line[0] == 'W') == e.temp.empty()) return false;
        // Version 1's relative paths named the working directory of a process long gone.
        if (v1 && (e.target[0] != '/' || (!e.temp.empty() && e.temp[0] != '/'))) return false;
        e.target = resolveRecorded(e.target, folder);
        if (!e.temp.empty()) e.temp = resolveRecorded(e.temp, folder);
        entries.push_back(std::move(e));
    }
    return false;  // no end line: not a journal this code wrote whole
}

// Only what this code writes is acted on: each entry's target is one of the files it was
// told it guards (a store in the folder, or the file a store's link ends at), a removal is
// in the folder itself, and a temporary is a plain file (not a link) beside its target under
// the target's own name. A hand-made journal cannot move or delete anything else.
bool plausible(const std::vector<Entry>& entries, const fs::path& folder, const std::set<std::string>& allowed) {
    for (const auto& e : entries) {
        if (!allowed.count(e.target)) return false;
        const fs::path target(e.target);
        if (e.temp.empty()) {
            if (target.parent_path() != folder) return false;
            continue;
        }
        const fs::path temp(e.temp);
        const std::string name = temp.filename().string(), own = target.filename().string() + ".tmp.";
        if (temp.parent_path() != target.parent_path() || name.compare(0, own.size(), own) != 0 ||
            !isTempName(name))
            return false;
        struct stat st {};
        // A temporary already renamed before an earlier crash is gone: that is fine.
        if (::lstat(e.temp.c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT) return false;
    }
    return true;
}

// Puts the entries in place. Recovery finishes what a killed process began, so a temporary
// that is gone was renamed before the kill. Inside a commit every temporary is this
// process's own: one that is gone, or any rename that fails, fails the set. False then.
bool putInPlace(const std::vector<Entry>& entries, bool recovering) {
    std::set<std::string> dirs;
    bool ok = true;
    for (const auto& e : entries) {
        if (e.temp.empty()) {
            if (unlinkPath(e.target) != 0 && errno != ENOENT) {
                log("save set: cannot remove '%s': %s", e.target.c_str(), std::strerror(errno));
                ok = false;
            }
        } else if (renamePath(e.temp, e.target) != 0 && !(recovering && errno == ENOENT)) {
            log("save set: cannot put '%s' in place: %s", e.target.c_str(), std::strerror(errno));
            ok = false;
        }
        dirs.insert(dirOf(e.target));
    }
    for (const auto& d : dirs) syncDir(d);
    return ok;
}

// The journal, if it is one: a plain file of a sane size. A pipe or a device in its place
// is never waited on; a huge file is not read. Missing: false with errno ENOENT.
enum class JournalRead { Missing, Damaged, Read };
JournalRead readJournal(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? JournalRead::Missing : JournalRead::Damaged;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxJournalBytes) {
        ::close(fd);
        return JournalRead::Damaged;
    }
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return JournalRead::Damaged;
        }
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > kMaxJournalBytes) {
            ::close(fd);
            return JournalRead::Damaged;
        }
    }
    ::close(fd);
    return JournalRead::Read;
}

// Removes NAME.tmp.PID.N in dir for each of the given file names, and nothing else.
void removeStrayTemps(const std::string& dir, const std::set<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stray;
    const std::string ownTag = ".tmp." + std::to_string(::getpid()) + ".";
    while (dirent* ent = ::readdir(d)) {
        std::string name = ent->d_name;
        if (!isTempName(name)) continue;
        if (!names.count(name.substr(0, name.rfind(".tmp.")))) continue;
        // A set of this process may be open (a store first reached inside a save point):
        // its own temporaries stay.
        if (inSet() && name.find(ownTag) != std::string::npos) continue;
        stray.push_back(withSlash(dir) + name);
    }
    ::closedir(d);
    for (const auto& p : stray) {
        if (unlinkPath(p) == 0) log("save set: removed a temporary file left behind: '%s'", p.c_str());
    }
}

}  // namespace

// The process id and a running counter keep names apart: "/s/a" may become "/s/a.tmp.41.0".
// Staying beside the target keeps the later rename within one directory.
std::string tempNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
}

bool isTempName(const std::string& name) {
    // NAME.tmp.PID.N
    size_t at = name.rfind(".tmp.");
    // For "a.plist.tmp.41.0" the rest is "41.0" with its dot at 2, which passes. ".tmp.1.2" has no
    // name in front and "a.tmp.41." no counter, so both are refused.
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
        s.told = false;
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
    if (!savesOwned()) {
        // Nothing of a copy that does not own the folder goes there, temporaries included.
        s.failed = true;
        errno = EPERM;
        return false;
    }
    std::string temp = tempNameFor(target);
    if (!writeDurably(temp, data)) {
        s.failed = true;
        e->temp.clear();
        return false;
    }
    e->temp = std::move(temp);
    return true;
}

// Nothing is deleted yet. A write staged earlier for this target loses its temporary and so
// becomes a removal.
void stageRemove(const std::string& target) {
    OpenSet& s = current();
    Entry* e = find(target);
    if (!e) {
        s.entries.push_back({target, {}});
        return;
    }
    dropTemp(*e);
}

void failSet(const char* why) {
    OpenSet& s = current();
    if (s.depth == 0) return;
    if (!s.failed && why) {
        log("save set: %s; nothing of this save will be put in place", why);
        s.told = true;
    }
    s.failed = true;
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
        // Said once while saves keep failing (a full disk fails every save point the same way).
        if (!s.told && !s.failingTold)
            log("save set: a file could not be written; nothing of this save was put in place");
        s.failingTold = true;
        return false;
    }
    if (entries.empty()) return true;
    std::string text;
    const std::string journal = s.dir + kJournalName;
    bool ok = journalText(entries, s.dir, text);
    if (!ok) log("save set: a path cannot be recorded in the journal; nothing of this save was put in place");
    std::set<std::string> dirs{dirOf(journal)};
    for (const auto& e : entries) dirs.insert(dirOf(e.target));
    // The temporaries' names must last before the journal that points at them does.
    for (const auto& d : dirs) syncDir(d);
    const std::string journalTemp = tempNameFor(journal);
    if (ok && !writeDurably(journalTemp, text)) {
        log("save set: cannot write the journal '%s': %s; nothing of this save was put in place", journal.c_str(),
            std::strerror(errno));
        ok = false;
    } else if (ok && renamePath(journalTemp, journal) != 0) {
        log("save set: cannot record the journal '%s': %s; nothing of this save was put in place", journal.c_str(),
            std::strerror(errno));
        unlinkPath(journalTemp);
        ok = false;
    }
    if (!ok) {
        for (auto& e : entries) dropTemp(e);
        return false;
    }
    syncDir(dirOf(journal));  // the commit point
    const bool placed = putInPlace(entries, false);
    if (!placed) {
        // Past the commit point nothing can be taken back: the rest is in place, what failed
        // is said, and the next save point writes every file of its set again.
        for (auto& e : entries)
            if (!e.temp.empty()) unlinkPath(e.temp);
        log("save set: this save was not put in place whole");
    }
    unlinkPath(journal);
    flushSaves();
    if (placed) s.failingTold = false;
    return placed;
}

void recover(const std::string& rawDir, const std::vector<std::string>& guarded) {
    // The owner's journal and temporaries are live: only the owner may finish or clear them.
    if (!savesOwned()) return;
    const std::string dir = withSlash(rawDir.empty() ? std::string(".") : rawDir);
    const fs::path folder = normal(dir);
    const std::string journal = dir + kJournalName;
    std::set<std::string> allowed;
    for (const auto& t : guarded) allowed.insert(normal(t).string());
    std::string text;
    const JournalRead read = readJournal(journal, text);
    if (read != JournalRead::Missing) {
        std::vector<Entry> entries;
        if (read == JournalRead::Read && parseJournal(text, folder, entries) && plausible(entries, folder, allowed)) {
            log("save set: finishing a save that was interrupted (%zu files)", entries.size());
            putInPlace(entries, true);
        } else {
            log("save set: ignoring a damaged journal '%s'", journal.c_str());
        }
        unlinkPath(journal);
        syncDir(dir);
        flushSaves();
    }
    // Leftovers only under the exact names this folder's files have.
    std::map<std::string, std::set<std::string>> names{{folder.string(), {kJournalName}}};
    for (const auto& t : allowed) {
        const fs::path p(t);
        names[p.parent_path().string()].insert(p.filename().string());
    }
    for (const auto& [d, n] : names) removeStrayTemps(d, n);
}

// The count starts at the first call and runs over all wrappers. A small writeDurably uses two
// counts, one before open and one before write. _exit skips destructors and stream flushing, much
// as a kill would.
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
    // write may accept only part of the data, so the loop moves on by n. An interrupted call is
    // retried, and zero progress counts as a full disk instead of looping forever.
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
    // Keep the first error, since close and unlink may overwrite errno.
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
