/*
 * Keeps one shared texture per resolved file path, loading it through the graphics backend on
 * first request. Lookups and removals also accept the unresolved name, and misses are remembered
 * so that each is logged once.
 */
#include "engine/render/TextureCache.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"

namespace engine {

TexturePtr TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        // Indexing creates a false entry on the first miss, which lets the log line through; later
        // misses find true and stay silent.
        if (!reportedMissing_[path]) {
            reportedMissing_[path] = true;
            logMissing("missing image '%s' (not found in the resource search paths)", path.c_str());
        }
        return nullptr;
    }
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    TexturePtr t = Director::getInstance()->getGraphicsBackend()->loadTexture(full);
    // Failures are not stored as textures, so the next request tries the file again.
    if (!t) {
        if (!reportedMissing_[full]) {
            reportedMissing_[full] = true;
            logMissing("image '%s' cannot be read", full.c_str());
        }
        return nullptr;
    }
    if (t->getPath().empty()) t->setPath(full);
    textures_[full] = t;
    return t;
}

TexturePtr TextureCache::getTextureForKey(const std::string& path) const {
    // Tries the argument as a full path first, then resolves it. Nothing is loaded here.
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    it = textures_.find(full);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(const TexturePtr& texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            // The erased iterator is no longer valid, so the loop has to end here.
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path)) return;
    textures_.erase(FileUtils::getInstance()->fullPathForFilename(path));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means only the cache still holds the texture.
        if (it->second.use_count() == 1) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
