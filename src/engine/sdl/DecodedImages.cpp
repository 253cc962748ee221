#include "engine/sdl/DecodedImages.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/render/ImageHeader.h"

namespace engine::sdl {

namespace fs = std::filesystem;

DecodedImages::~DecodedImages() {
    for (auto& [path, e] : entries_) SDL_FreeSurface(e.surface);
}

SDL_Surface* DecodedImages::decode(const std::string& path) {
    if (!engine::imageFitsLimit(path)) return nullptr;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return argb;
}

void DecodedImages::keep(const std::string& path, SDL_Surface* s) {
    const size_t size = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    ages_.push_back(path);
    entries_[path] = {s, std::prev(ages_.end())};
    bytes_ += size;
    // The newest stays even alone over the budget: it is the one in use.
    while (bytes_ > budget_ && ages_.size() > 1) {
        auto it = entries_.find(ages_.front());
        bytes_ -= static_cast<size_t>(it->second.surface->pitch) * static_cast<size_t>(it->second.surface->h);
        SDL_FreeSurface(it->second.surface);
        entries_.erase(it);
        ages_.pop_front();
    }
}

SDL_Surface* DecodedImages::get(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) {
        ages_.splice(ages_.end(), ages_, it->second.age);  // newest again
        return it->second.surface;
    }
    SDL_Surface* s = decode(path);
    if (s) keep(path, s);
    return s;
}

void DecodedImages::queueSheetsUnder(const std::string& folder) {
    std::error_code ec;
    const fs::path root = fs::path(folder).lexically_normal();
    std::vector<std::string> sheets;
    std::vector<fs::path> loose;
    // Named as the texture cache names them: "a//b" and "a/./b" would never match.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path().lexically_normal();
        if (p.extension() != ".png") continue;
        fs::path plist = p;
        plist.replace_extension(".plist");
        if (fs::exists(plist, ec)) sheets.push_back(p.string());
        else loose.push_back(p);
    }
    // Loose images beside sheets are copies of their frames; the others are loaded by name.
    std::set<fs::path> sheetFolders;
    for (const std::string& sheet : sheets) sheetFolders.insert(fs::path(sheet).parent_path());
    std::sort(sheets.begin(), sheets.end());
    std::vector<std::string> byName;
    for (const fs::path& p : loose)
        if (p.parent_path() == root || !sheetFolders.count(p.parent_path())) byName.push_back(p.string());
    std::sort(byName.begin(), byName.end());
    sheets.insert(sheets.end(), byName.begin(), byName.end());
    // Taken from the back: sheets first, in name order.
    queue_.insert(queue_.begin(), sheets.rbegin(), sheets.rend());
}

bool DecodedImages::decodeAhead() {
    while (!queue_.empty()) {
        std::string path = std::move(queue_.back());
        queue_.pop_back();
        if (holds(path)) continue;
        // Full: a sheet decoded ahead would only push out one in use.
        if (bytes_ >= budget_) {
            queue_.clear();
            return false;
        }
        if (SDL_Surface* s = decode(path)) keep(path, s);
        return true;
    }
    return false;
}

}  // namespace engine::sdl
