/*
 * Handles the save file of each store and groups writes into save points. A store calls probe
 * first: it claims and recovers the folder, then judges the file, and a file held back there is
 * not read, written or removed later. Writes made while a SavePoint lives join one save set,
 * reported once when the outermost ends. The memory-only switch and the list of recovered folders
 * are shared by the whole process.
 */
#include "data/StoreFile.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/Log.h"
#include "data/SaveHealth.h"
#include "data/SaveTransfer.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SaveFolderLock.h"
#include "engine/files/SaveSet.h"

namespace datastore {

namespace {

enum class ReadResult { Missing, Unreadable, Special, TooLarge, Read };

// Reads the file at exactly this path. The name-based readers of FileUtils resolve a relative
// path against the resource search paths, which would miss a relative writable directory.
ReadResult readText(const std::string& path, std::string& text) {
    std::error_code ec;
    // A link whose target is gone counts as Missing, because exists follows links. An error while
    // asking is Unreadable instead, since the file may well be there.
    if (!std::filesystem::exists(path, ec)) return ec ? ReadResult::Unreadable : ReadResult::Missing;
    // A pipe, socket or device is no save: never waited on, and kept aside like damage.
    const auto type = std::filesystem::status(path, ec).type();
    if (!ec && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::directory)
        return ReadResult::Special;
    const auto size = std::filesystem::file_size(path, ec);
    // A file of exactly 1048576 bytes passes. If the size cannot be had, the read is tried anyway
    // under the same limit.
    if (!ec && size > kMaxSaveBytes) return ReadResult::TooLarge;
    auto t = engine::FileUtils::getInstance()->readFile(path, kMaxSaveBytes);
    if (!t) return ReadResult::Unreadable;
    text = std::move(*t);
    return ReadResult::Read;
}

std::optional<engine::ValueMap> readDictionary(const std::string& path) {
    std::string text;
    if (readText(path, text) != ReadResult::Read) return std::nullopt;
    return engine::parsePlistDictionary(text);
}

bool exists(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, unlike readText, so a dangling link also counts as a taken name.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::set<std::string>& recoveredDirs() {
    static std::set<std::string> dirs;
    return dirs;
}

}  // namespace

bool openSaveFolder(const std::string& dir) {
    // A folder enters this set only once the process owns the saves, so one held elsewhere is
    // claimed again on each probe; told keeps the log to one line.
    if (recoveredDirs().count(dir)) return true;
    // Before anything is read: another copy's journal and temporaries are live.
    long owner = 0;
    if (engine::files::claimSaveFolder(dir, &owner) == engine::files::FolderClaim::HeldElsewhere) {
        static std::set<std::string> told;
        if (told.insert(dir).second) {
            const std::string who = owner > 0 ? " (process " + std::to_string(owner) + ")" : std::string();
            engine::log("the game is already open with the saves in '%s'%s: this copy plays without saving",
                        dir.c_str(), who.c_str());
        }
    }
    if (!engine::files::savesOwned()) return false;
    recoveredDirs().insert(dir);
    auto* fu = engine::FileUtils::getInstance();
    std::vector<std::string> guarded;
    // Every store file of the game, so stray temporaries beside linked targets are found too.
    for (const TransferStore& s : transferStores()) {
        guarded.push_back(dir + s.fileName);
        guarded.push_back(fu->resolveLinks(dir + s.fileName));
    }
    engine::files::recover(dir, guarded);
    return true;
}

void forgetRecoveryForTesting() {
    recoveredDirs().clear();
    engine::files::releaseSaveFoldersForTesting();
}

void StoreFile::ensurePath() const {
    // Covers use before any probe. A path once set stays, even if the writable directory changes,
    // until probe builds it again.
    if (path_.empty()) path_ = engine::FileUtils::getInstance()->getWritablePath() + fileName_;
}

void StoreFile::keepAside() const {
    auto* fu = engine::FileUtils::getInstance();
    std::string aside = path_ + ".corrupt";
    // With NAME.corrupt and NAME.corrupt.1 taken, n = 1 yields the taken .1 and n = 2 settles on
    // NAME.corrupt.2.
    for (int n = 1; exists(aside) && n < 100000; ++n) aside = path_ + ".corrupt." + std::to_string(n);
    bool kept;
    std::error_code ec;
    if (std::filesystem::is_symlink(path_, ec)) {
        // The link stays, so the next save writes through it; the damaged bytes are copied.
        auto text = fu->readFile(path_);
        kept = text && fu->writeStringToFile(*text, aside);
    } else {
        kept = fu->renameFile(path_, aside);
    }
    if (kept)
        engine::log("%s: damaged save file, kept as '%s'; starting from first-run values", fileName_, aside.c_str());
    else
        engine::log("%s: damaged save file and it could not be kept aside; starting from first-run values",
                    fileName_);
}

bool StoreFile::probe(const char* probeKey) {
    auto* fu = engine::FileUtils::getInstance();
    const std::string dir = fu->getWritablePath();
    path_ = dir + fileName_;
    heldBack_ = false;
    if (s_memoryOnly) return false;
    // Must come before readText: the recovery may still finish or discard an interrupted save,
    // which can change what the file holds.
    const bool owned = openSaveFolder(dir);
    std::string text;
    const ReadResult r = readText(path_, text);
    switch (r) {
    case ReadResult::Missing: return false;
    case ReadResult::TooLarge:
    case ReadResult::Special:
        if (!owned) return false;
        engine::log("%s: %s", fileName_, r == ReadResult::Special ? "not a plain file" : "far larger than any save");
        keepAside();
        return false;
    case ReadResult::Unreadable:
        // From here read gives nothing, write fails and remove does nothing, until another probe
        // clears the flag.
        heldBack_ = true;
        engine::log("%s: the save file cannot be read; it is left as it is and not saved over", fileName_);
        reportUnreadable(fileName_);
        return false;
    case ReadResult::Read: break;
    }
    auto root = engine::parsePlistDictionary(text);
    if (root && root->count(probeKey)) return true;
    // The owner's file: a copy that does not own the folder leaves it be.
    if (!owned) return false;
    // The first-run content is about to replace it: keep the player's file for recovery.
    keepAside();
    return false;
}

std::optional<engine::ValueMap> StoreFile::read() const {
    ensurePath();
    if (s_memoryOnly || heldBack_) return std::nullopt;
    return readDictionary(path_);
}

bool StoreFile::write(const engine::ValueMap& root) const {
    ensurePath();
    if (s_memoryOnly) return true;
    if (heldBack_) {
        // The rest of its save point must not land without it: the set would disagree with
        // itself once the file reads again.
        std::string why = std::string(fileName_) + " cannot be read and is not saved over";
        engine::files::failSet(why.c_str());
        return false;
    }
    const bool ok = engine::FileUtils::getInstance()->writeValueMapToFile(root, path_);
    // Within a set SavePoint::commit reports instead; reporting here too would count one save
    // several times.
    if (!engine::files::inSet()) reportSave(ok);
    return ok;
}

void StoreFile::remove() const {
    ensurePath();
    if (s_memoryOnly || heldBack_) return;
    engine::FileUtils::getInstance()->removeFile(path_);
}

// The switch is read once, so beginSet and endSet stay paired even if memory-only mode changes
// while the save point lives.
SavePoint::SavePoint() : active_(!StoreFile::isMemoryOnly()) {
    if (active_) engine::files::beginSet(engine::FileUtils::getInstance()->getWritablePath());
}

SavePoint::~SavePoint() { commit(); }

bool SavePoint::commit() {
    if (!active_ || done_) return ok_;
    done_ = true;
    // This says only that a set is open; with the test after endSet it means the last level was
    // closed. Of two nested save points, the inner still finds a set open and stays silent, and
    // the outer reports.
    const bool outermost = engine::files::inSet();
    ok_ = engine::files::endSet();
    if (outermost && !engine::files::inSet()) reportSave(ok_);
    return ok_;
}

std::string recordKey(int i) { return "data_" + std::to_string(i); }

std::vector<engine::ValueMap> readRecords(const engine::ValueMap& root) {
    std::vector<engine::ValueMap> records;
    records.reserve(root.size());
    // The size decides how many keys are tried, so keys must run from 0 without gaps, as
    // writeRecords makes them. A root of data_0 and data_2 gives two records, the second empty.
    for (int i = 0; i < static_cast<int>(root.size()); ++i) {
        auto it = root.find(recordKey(i));
        records.push_back(it == root.end() ? engine::ValueMap{} : it->second.asValueMap());
    }
    return records;
}

engine::ValueMap writeRecords(const std::vector<engine::ValueMap>& records) {
    engine::ValueMap root;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) root[recordKey(i)] = engine::Value(records[i]);
    return root;
}

std::string indexKey(int i) {
    char buf[16];
    // 7 gives "007" and 1000 gives "1000". The longest int, -2147483648, needs 12 bytes with its
    // terminator.
    std::snprintf(buf, sizeof buf, "%03d", i);
    return buf;
}

int readInt(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    // A stored 0 and a missing entry look the same to the caller; to tell them apart, search the
    // map.
    return it == map.end() ? 0 : it->second.asInt();
}

bool readBool(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? false : it->second.asBool();
}

}  // namespace datastore
