/*
 * Fits images of given sizes onto one sheet and describes the result as a property list. packAtlas
 * sorts the items once, measures several sheet widths with shelf, then runs shelf again at the
 * chosen width to record positions. atlasPlist turns that layout into nested maps keyed by frame
 * name. Only names and sizes pass through, no pixels.
 */
#include "assetgen/Atlas.h"

#include <algorithm>
#include <numeric>

#include "engine/files/FileUtils.h"

namespace assetgen {

namespace {

// Places the items (already sorted) in rows of width W; returns the height used.
int shelf(const std::vector<PackItem>& items, const std::vector<size_t>& order, int W, int pad,
          std::vector<PackedFrame>* out) {
    int x = pad, y = pad, rowH = 0;
    for (size_t idx : order) {
        const PackItem& it = items[idx];
        if (it.w + 2 * pad > W) return -1;
        // With W 64 and pad 2, two items 30 wide give x = 2, then x = 34; 34 + 30 + 2 = 66 exceeds
        // 64, so the second starts a new row.
        if (x + it.w + pad > W) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        // Stored at the item's original index, so out must already hold one slot per item. A null
        // out only measures.
        if (out) (*out)[idx] = {it.name, x, y, it.w, it.h};
        x += it.w + pad;
        rowH = std::max(rowH, it.h);
    }
    return y + rowH + pad;
}

std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
}
std::string size(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

}  // namespace

AtlasLayout packAtlas(const std::vector<PackItem>& items, int pad) {
    AtlasLayout best;
    if (items.empty()) return best;
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so items sharing a row waste little height; the tie-breaks keep the result
    // from depending on input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].h != items[b].h) return items[a].h > items[b].h;
        if (items[a].w != items[b].w) return items[a].w > items[b].w;
        return items[a].name < items[b].name;
    });
    int widest = 0;
    for (const auto& it : items) widest = std::max(widest, it.w + 2 * pad);
    std::vector<int> widths{widest};
    for (int w = 64; w <= 4096; w *= 2)
        if (w > widest) widths.push_back(w);
    long bestArea = -1;
    int bestW = widest;
    for (int W : widths) {
        int H = shelf(items, order, W, pad, nullptr);
        if (H < 0) continue;
        long area = long(W) * H;
        // prefer squarer sheets when the area is about the same
        if (bestArea < 0 || area * 100 < bestArea * 97) {
            bestArea = area;
            bestW = W;
        }
    }
    best.frames.resize(items.size());
    best.w = bestW;
    best.h = shelf(items, order, bestW, pad, &best.frames);
    return best;
}

std::string atlasPlist(const AtlasLayout& layout, const std::string& textureFileName) {
    engine::ValueMap frames;
    for (const auto& f : layout.frames) {
        engine::ValueMap fr;
        fr["frame"] = rect(f.x, f.y, f.w, f.h);
        fr["offset"] = "{0,0}";
        fr["rotated"] = false;
        fr["sourceColorRect"] = rect(0, 0, f.w, f.h);
        fr["sourceSize"] = size(f.w, f.h);
        frames[f.name] = fr;
    }
    engine::ValueMap meta;
    meta["format"] = 2;
    meta["textureFileName"] = textureFileName;
    meta["realTextureFileName"] = textureFileName;
    meta["size"] = size(layout.w, layout.h);
    engine::ValueMap root;
    root["frames"] = frames;
    root["metadata"] = meta;
    return engine::writePlistDictionary(root);
}

}  // namespace assetgen
