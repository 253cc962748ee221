#pragma once
// Decoded images kept in memory, so the frame that opens a screen pays no PNG decode: a
// screen opened again finds its sheets here, and the sheets of the resource tree can be
// decoded ahead, one per frame, while the first screens run. Entries are ARGB8888 and
// owned here; the oldest go when the byte budget is passed.
#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

class DecodedImages {
public:
    explicit DecodedImages(size_t budgetBytes = 96u << 20) : budget_(budgetBytes) {}
    ~DecodedImages();
    DecodedImages(const DecodedImages&) = delete;
    DecodedImages& operator=(const DecodedImages&) = delete;

    // The decoded image of a file, decoded now when it is not kept; null when unreadable.
    // The surface stays owned here and valid until the next call.
    SDL_Surface* get(const std::string& path);

    // Queues for decodeAhead the sprite sheets below `folder` (PNGs with a .plist of the
    // same name beside them), then the loose images directly in it or in folders without sheets (loaded by name).
    void queueSheetsUnder(const std::string& folder);
    // Decodes the next queued image that is not kept yet; false when the queue is empty.
    // `path`, when given, names the image decoded.
    bool decodeAhead(std::string* path = nullptr);
    // Lets go of a kept image (its owner made what it needed of it); the queue skips it.
    void release(const std::string& path);
    void clearQueue() { queue_.clear(); }
    size_t budget() const { return budget_; }
    size_t queued() const { return queue_.size(); }
    size_t bytes() const { return bytes_; }
    bool holds(const std::string& path) const { return entries_.count(path) > 0; }

private:
    struct Entry {
        SDL_Surface* surface;
        std::list<std::string>::iterator age;
    };
    SDL_Surface* decode(const std::string& path);
    void keep(const std::string& path, SDL_Surface* s);

    size_t budget_;
    size_t bytes_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> ages_;  // oldest first
    std::vector<std::string> queue_;
};

}  // namespace engine::sdl
