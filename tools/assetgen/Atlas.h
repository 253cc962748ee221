#pragma once
// Sprite-sheet packing and the atlas property list the engine reads (format 2).
#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
    std::string name;
    int w, h;
};
struct PackedFrame {
    std::string name;
    int x, y, w, h;
};
struct AtlasLayout {
    int w = 0, h = 0;
    std::vector<PackedFrame> frames;  // in the order of the items given
};

// Shelf packing with `padding` transparent pixels around every frame; the width is the
// one (power of two or the widest frame) that gives the smallest texture.
AtlasLayout packAtlas(const std::vector<PackItem>& items, int padding = 2);

// frames/<name>/{frame, offset, rotated, sourceColorRect, sourceSize}, metadata{format 2, ...}
std::string atlasPlist(const AtlasLayout& layout, const std::string& textureFileName);

}  // namespace assetgen
