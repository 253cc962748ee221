/*
 * Finds label textures again by request and scale. The weak references in textures_ find what is
 * still alive, while recent_ owns the latest inserts so that they outlast their labels.
 */
#include "engine/render/LabelCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

float LabelCache::labelScale(float pixelsPerPoint) {
    // Rounds up to half steps but forgives an overshoot of 0.125: 1.1 gives 1.0, 1.3 gives 1.5.
    return std::max(1.0f, std::ceil(pixelsPerPoint * 2.0f - 0.25f) / 2.0f);
}

std::string LabelCache::keyFor(const TextRequest& req, float scale) {
    char params[96];
    // Control characters separate the fields so that neighbouring values cannot run together.
    std::snprintf(params, sizeof params, "\x1f%.3f\x1f%d\x1f%.3f\x1f%.3f\x1f%.3f", req.fontSize, req.hAlign,
                  req.lineHeight, req.maxWidth, scale);
    return req.text + '\x1e' + req.fontFile + params;
}

bool LabelCache::find(const std::string& key, TextImage* out) const {
    auto it = textures_.find(key);
    if (it == textures_.end()) return false;
    TexturePtr live = it->second.lock();
    if (!live) return false;
    auto size = sizes_.find(key);
    *out = {live, size == sizes_.end() ? Size{} : size->second};
    return true;
}

void LabelCache::insert(const std::string& key, const TextImage& image) {
    if (!image.texture) return;
    // Expired entries are swept only past 512 keys, so most inserts skip the scan.
    if (textures_.size() > 4 * kRecent) {
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.expired()) {
                sizes_.erase(it->first);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
    textures_[key] = image.texture;
    sizes_[key] = image.size;
    recent_.push_front(image.texture);
    if (recent_.size() > kRecent) recent_.pop_back();
}

void LabelCache::clear() {
    recent_.clear();
    textures_.clear();
    sizes_.clear();
}

}  // namespace engine
