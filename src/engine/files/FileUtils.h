#pragma once
// Files: the writable directory, resource search paths, text and property-list I/O.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Writable directory: $PALMORA_DATA_DIR, else $XDG_DATA_HOME/palmora, else
    // ~/.local/share/palmora. Created when missing. Always ends with '/'.
    std::string getWritablePath();
    // Overrides the writable directory (the runner's --data-dir, tests). Created when missing.
    void setWritablePath(const std::string& dir);

    // Resource lookup. Relative names are tried against each search path in the order
    // added, then as given. A search path is relative to the resource root unless absolute.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Full path of a file, or empty when it is found nowhere. Absolute names pass as they are.
    std::string fullPathForFilename(const std::string& name) const;

    bool isFileExist(const std::string& name) const;  // resolves through the search paths
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // Whole file as text; empty when missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    // A plain file only (a pipe or a device never blocks the read); nullopt beyond maxBytes.
    std::optional<std::string> readFile(const std::string& fullPath, size_t maxBytes = SIZE_MAX) const;

    // Replaces the file atomically: temp file in the same folder, flushed, renamed over.
    // A symbolic link is written through: its target is replaced. Inside an open save set
    // (engine/files/SaveSet.h) the file is only staged until the set commits.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    // The file a chain of symbolic links ends at (the path itself when it is no link).
    std::string resolveLinks(const std::string& path) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    bool createDirectory(const std::string& path) const;
    // False for a file in the writable directory while this copy does not own it
    // (engine/files/SaveSet.h): writes, renames and removals there are refused.
    bool mayChange(const std::string& fullPath) const;
    // A failure to write in dir (errno err, 0 for any) that was already told to the player:
    // the same failure for each file there is then not logged again, until a write works.
    void noteWriteFailureTold(const std::string& dir, int err) const;

    // XML property lists whose root is a dictionary. A missing or unreadable file reads
    // as an empty map (ok=false tells the two apart for callers that care).
    ValueMap getValueMapFromFile(const std::string& name, bool* ok = nullptr) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

private:
    FileUtils();
    void logWriteFailure(const char* what, const std::string& target, int err) const;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

// Property-list text <-> values (used by FileUtils, atlases and the asset generator).
std::optional<ValueMap> parsePlistDictionary(const std::string& xml);
std::string writePlistDictionary(const ValueMap& map);

}  // namespace engine
