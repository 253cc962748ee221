#pragma once
// The file side shared by every save store: where the file lives, reading it for the
// presence test and for Load, writing it, and keeping a damaged file aside.
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Value.h"

namespace datastore {

class StoreFile {
public:
    explicit StoreFile(const char* fileName) : fileName_(fileName) {}

    // Builds the full path (writable directory + file name), finishes or discards what an
    // interrupted save left in the directory, and answers whether the file reads as a
    // dictionary holding probeKey. A file that was read and is damaged (not a property list,
    // or without the probe key) is first kept as NAME.corrupt (then NAME.corrupt.1, ...) so
    // it can be recovered by hand. A file that is there but cannot be read (no permission,
    // an I/O error) is left untouched, and the store is not saved over it this session.
    bool probe(const char* probeKey);

    // The file as a dictionary for Load; nullopt when it cannot be read, in which case the
    // store keeps what it holds in memory.
    std::optional<engine::ValueMap> read() const;
    // False when the file could not be written (or is held back as unreadable). Inside a
    // SavePoint the file is only staged; the save point reports the outcome.
    bool write(const engine::ValueMap& root) const;
    void remove() const;
    bool heldBack() const { return heldBack_; }

    const std::string& path() const { return path_; }
    const char* fileName() const { return fileName_; }

    // Process-wide: the stores live in memory only. Nothing is written or removed, and every
    // file reads as absent, as on a first start. For runs whose store files nobody reads (the
    // simulator's scratch workers), so a day's settlement costs no file system calls.
    static void setMemoryOnly(bool memoryOnly) { s_memoryOnly = memoryOnly; }
    static bool isMemoryOnly() { return s_memoryOnly; }

private:
    void ensurePath() const;
    void keepAside() const;
    static inline bool s_memoryOnly = false;
    const char* fileName_;
    mutable std::string path_;
    bool heldBack_ = false;
};

// One save point: every store saved while it is alive lands on disk as a set, all of the
// files or none of them, even when the process is killed half way. Save points nest; the
// outermost commits when it goes out of scope and reports the outcome (SaveHealth.h).
class SavePoint {
public:
    SavePoint();
    ~SavePoint();
    SavePoint(const SavePoint&) = delete;
    SavePoint& operator=(const SavePoint&) = delete;

    // Ends the save point now (once): whether its files are in place. A nested one answers
    // whether nothing of it has failed so far; the outermost decides.
    bool commit();

private:
    bool active_;
    bool done_ = false;
    bool ok_ = true;
};

// Far beyond any real save file (the largest is a few tens of kilobytes). A larger one is
// refused as damaged.
inline constexpr size_t kMaxSaveBytes = 1 << 20;

// What the first probe does before reading anything: takes the save folder for this process
// (engine/files/SaveFolderLock.h) and, when this copy owns it, finishes or clears what an
// interrupted save left there. False when another copy holds the folder: then nothing is
// written, moved or removed there this session. Once per folder.
bool openSaveFolder(const std::string& dir);

// Runs the start-up recovery of the writable directory again on the next probe, and lets
// go of the folder's lock. Tests that play a restart inside one process.
void forgetRecoveryForTesting();

// Record form: the root holds "data_0", "data_1", ... each a dictionary.
std::string recordKey(int i);
std::vector<engine::ValueMap> readRecords(const engine::ValueMap& root);
engine::ValueMap writeRecords(const std::vector<engine::ValueMap>& records);

// Keys of the indexed flat form ("%03d": "000", "001", ... then four digits).
std::string indexKey(int i);

// Entry readers: a missing entry reads as 0 or false.
int readInt(const engine::ValueMap& map, const char* key);
bool readBool(const engine::ValueMap& map, const char* key);

}  // namespace datastore
