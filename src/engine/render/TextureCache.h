#pragma once
// Textures by full path, loaded through the director's graphics backend. Dropping a texture
// from the cache never frees one still shown: sprites hold their own reference.
#include <map>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class TextureCache {
public:
    // Resolves `path` through the file search paths. A missing or unreadable image logs one
    // line (once per name) and returns null.
    TexturePtr addImage(const std::string& path);
    TexturePtr getTextureForKey(const std::string& path) const;
    void removeTexture(const TexturePtr& texture);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    std::map<std::string, TexturePtr> textures_;  // full path -> texture
    std::map<std::string, bool> reportedMissing_;
};

}  // namespace engine
