#pragma once
// Label textures by request, for the backends that render text: the same request at the
// same pixel scale gets the same texture while anything holds it, and the most recent ones
// stay alive even when no label does (labels are often made again a moment later).
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

class LabelCache {
public:
    static constexpr size_t kRecent = 128;

    // Pixels per design point of label textures for an output of pixelsPerPoint: whole or
    // half pixels, never below one, so sizes stay stable while a window is dragged.
    static float labelScale(float pixelsPerPoint);
    static std::string keyFor(const TextRequest& request, float scale);

    // The live image of the key, if any.
    bool find(const std::string& key, TextImage* out) const;
    // Keeps an image with a texture (others are not cached).
    void insert(const std::string& key, const TextImage& image);
    void clear();

private:
    std::unordered_map<std::string, std::weak_ptr<Texture>> textures_;
    std::unordered_map<std::string, Size> sizes_;
    std::list<TexturePtr> recent_;
};

}  // namespace engine
