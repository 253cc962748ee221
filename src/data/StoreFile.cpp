#include "data/StoreFile.h"

#include <cstdio>
#include <filesystem>

#include "engine/Log.h"
#include "engine/files/FileUtils.h"

namespace datastore {

namespace {
// Reads the file at exactly this path. The name-based readers of FileUtils resolve a relative
// path against the resource search paths, which would miss a relative writable directory.
std::optional<engine::ValueMap> readDictionary(const std::string& path) {
    auto text = engine::FileUtils::getInstance()->readFile(path);
    if (!text) return std::nullopt;
    return engine::parsePlistDictionary(*text);
}
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}
}  // namespace

void StoreFile::ensurePath() const {
    if (path_.empty()) path_ = engine::FileUtils::getInstance()->getWritablePath() + fileName_;
}

bool StoreFile::probe(const char* probeKey) {
    path_ = engine::FileUtils::getInstance()->getWritablePath() + fileName_;
    auto* fu = engine::FileUtils::getInstance();
    if (s_memoryOnly || !exists(path_)) return false;
    auto root = readDictionary(path_);
    if (root && root->count(probeKey)) return true;
    // The first-run content is about to replace it: keep the player's file for recovery.
    const std::string aside = path_ + ".corrupt";
    if (fu->renameFile(path_, aside))
        engine::log("%s: unreadable save file, kept as '%s'; starting from first-run values", fileName_,
                    aside.c_str());
    else
        engine::log("%s: unreadable save file and it could not be kept aside; starting from first-run values",
                    fileName_);
    return false;
}

std::optional<engine::ValueMap> StoreFile::read() const {
    ensurePath();
    if (s_memoryOnly) return std::nullopt;
    return readDictionary(path_);
}

bool StoreFile::write(const engine::ValueMap& root) const {
    ensurePath();
    if (s_memoryOnly) return true;
    return engine::FileUtils::getInstance()->writeValueMapToFile(root, path_);
}

void StoreFile::remove() const {
    ensurePath();
    if (s_memoryOnly) return;
    engine::FileUtils::getInstance()->removeFile(path_);
}

std::string recordKey(int i) { return "data_" + std::to_string(i); }

std::vector<engine::ValueMap> readRecords(const engine::ValueMap& root) {
    std::vector<engine::ValueMap> records;
    records.reserve(root.size());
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
    std::snprintf(buf, sizeof buf, "%03d", i);
    return buf;
}

int readInt(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

bool readBool(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? false : it->second.asBool();
}

}  // namespace datastore
