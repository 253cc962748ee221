/*
 * Turns sprite-sheet property lists into named frames that share one texture, and hands them out
 * by name. Loading from a file resolves the plist, picks and loads its image, then passes the
 * parsed dictionary on to be registered, so a sheet whose image is missing registers nothing.
 * Frames, the names each sheet brought, load counts and the last sheet known for a name sit in
 * separate maps that loading and removal must keep in step. Removal by sheet undoes a load only
 * once its count runs out.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, const Rect& rect) {
    return create(std::move(texture), rect, false, {0, 0}, rect.size);
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, const Rect& rect, bool rotated, Vec2 offset,
                                                 Size originalSize) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    return f;
}

namespace {

// No sheet is anywhere near this big; larger, infinite or NaN numbers from a damaged file
// are cut to it (or to 0) so nothing downstream converts an unrepresentable float.
constexpr float kCoordLimit = 1 << 20;
// The finite test has to come first, because std::clamp does not turn a NaN into a number in
// range.
float sane(float v) { return std::isfinite(v) ? std::clamp(v, -kCoordLimit, kCoordLimit) : 0.0f; }

// The numbers of "{{x,y},{w,h}}" or "{x,y}" in order.
std::vector<float> numbersOf(const std::string& s) {
    // Scans for anything that can start a number and skips braces, commas and spaces, so
    // "{{2,4},{30,40}}" gives 2, 4, 30, 40. The nesting itself is not checked.
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot starts no number and strtof does not move; stepping over it by
            // hand keeps the loop from running forever.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(sane(v));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// Fewer than four numbers give a default Rect rather than a partly filled one; numbers after the
// fourth are ignored. The point and size readers below do the same with two.
Rect rectOf(const Value& v) {
    auto n = numbersOf(v.asString());
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

Vec2 pointOf(const Value& v) {
    auto n = numbersOf(v.asString());
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size sizeOf(const Value& v) {
    auto n = numbersOf(v.asString());
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

// Missing keys yield a shared empty Value, so callers can chain a conversion without testing for
// presence. A found value is returned by reference into the map, which must outlive it.
const Value& field(const ValueMap& m, const char* key) {
    static const Value none;
    auto it = m.find(key);
    return it == m.end() ? none : it->second;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// a bare "a.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // A repeated load only raises the count; neither the plist nor textureFile is looked at again.
    // The key is the name as passed, not the resolved path, so removal must use the same spelling.
    if (isSpriteFramesWithFileLoaded(plist)) {
        ++uses_[plist];
        return true;
    }
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    if (full.empty()) {
        logMissing("missing sprite sheet '%s'", plist.c_str());
        return false;
    }
    bool ok = false;
    ValueMap dict = fu->getValueMapFromFile(full, &ok);
    if (!ok || field(dict, "frames").getType() != Value::Type::Map) {
        logMissing("sprite sheet '%s' cannot be read", plist.c_str());
        return false;
    }
    std::string tex = textureFile;
    if (tex.empty()) {
        const ValueMap& meta = field(dict, "metadata").asValueMap();
        tex = field(meta, "textureFileName").asString();
        if (tex.empty()) tex = field(meta, "realTextureFileName").asString();
        // An image named in the metadata is relative to the plist: "res/ui/a.plist" naming "a.png"
        // becomes "res/ui/a.png". A textureFile given by the caller gets no such prefix.
        if (!tex.empty()) tex = directoryOf(full) + tex;
    }
    if (tex.empty()) {
        tex = full;
        // Last resort: swap the plist's extension, so "res/ui/a.plist" looks for "res/ui/a.png".
        size_t dot = tex.rfind('.');
        if (dot != std::string::npos) tex = tex.substr(0, dot);
        tex += ".png";
    }
    TexturePtr texture = Director::getInstance()->getTextureCache()->addImage(tex);
    if (!texture) {
        logMissing("sprite sheet '%s': its image '%s' is missing", plist.c_str(), tex.c_str());
        return false;
    }
    if (!addSpriteFramesWithDictionary(dict, texture, plist)) return false;
    // Counting starts only after the frames are registered, so a failed load leaves no count
    // behind.
    uses_[plist] = 1;
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, TexturePtr texture,
                                                     const std::string& sheet) {
    const ValueMap& frames = field(dict, "frames").asValueMap();
    const ValueMap& meta = field(dict, "metadata").asValueMap();
    int format = field(meta, "format").asInt();
    // Tested before the sheet gets its entry in sheets_, since that entry alone makes a sheet
    // count as loaded.
    if (format < 0 || format > 3) {
        log("sprite sheet '%s': format %d is not supported", sheet.c_str(), format);
        return false;
    }
    // Creates the entry even when the sheet has no frames. Adding to an existing sheet name
    // appends, so names can repeat; removal copes because it looks each one up afresh.
    std::vector<std::string>& names = sheets_[sheet];
    for (const auto& [name, v] : frames) {
        const ValueMap& f = v.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        std::vector<std::string> aliases;
        if (format == 0) {
            auto num = [&](const char* key) { return sane(field(f, key).asFloat()); };
            rect = Rect(num("x"), num("y"), num("width"), num("height"));
            offset = {num("offsetX"), num("offsetY")};
            // Negative source sizes are taken by magnitude; a zero falls through to the rect's
            // size below.
            original = {std::abs(num("originalWidth")), std::abs(num("originalHeight"))};
        } else if (format == 1 || format == 2) {
            rect = rectOf(field(f, "frame"));
            // Format 1 reads no rotation flag, so its frames stay unrotated.
            if (format == 2) rotated = field(f, "rotated").asBool();
            offset = pointOf(field(f, "offset"));
            original = sizeOf(field(f, "sourceSize"));
        } else {
            rect = rectOf(field(f, "textureRect"));
            rotated = field(f, "textureRotated").asBool();
            offset = pointOf(field(f, "spriteOffset"));
            original = sizeOf(field(f, "spriteSourceSize"));
            for (const Value& a : field(f, "aliases").asValueVector()) aliases.push_back(a.asString());
        }
        // An untrimmed frame may leave its source size out.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        auto frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        // The frame object is shared by its name and its aliases, so a frame found through an
        // alias still reports this main name.
        frame->setName(name);
        frames_[name] = frame;
        // Lets a miss be logged again if the frame is removed later.
        reportedMissing_.erase(name);
        names.push_back(name);
        // The last sheet to register a name becomes its owner, which decides whether removing a
        // sheet may drop the frame.
        knownSheetOf_[name] = sheet;
        for (const auto& a : aliases) {
            frames_[a] = frame;
            names.push_back(a);
            knownSheetOf_[a] = sheet;
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return sheets_.count(plist) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    // Loaded twice, the count is 2: the first removal lowers it to 1 and stops here, the second
    // reaches 0 and goes on. A sheet with no count is removed at the first call.
    if (auto u = uses_.find(plist); u != uses_.end() && --u->second > 0) return;
    uses_.erase(plist);
    for (const auto& name : it->second) {
        auto f = frames_.find(name);
        // Another sheet may have replaced a frame of the same name since.
        auto owner = knownSheetOf_.find(name);
        // If sheets A and B both have "x" and B came later, removing A finds B as owner and leaves
        // B's frame in place.
        if (f != frames_.end() && (owner == knownSheetOf_.end() || owner->second == plist)) frames_.erase(f);
    }
    // Must follow the loop, which reads the names out of this entry.
    sheets_.erase(it);
}

// knownSheetOf_ is left alone, so a later miss can still name the sheet that had the frame.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
    uses_.clear();
    reportedMissing_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means this map entry holds the last reference. erase returns the next
        // entry, so the iterator advances in one branch only.
        if (it->second.use_count() == 1) it = frames_.erase(it);
        else ++it;
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    // A null frame is ignored and does not overwrite an existing one.
    if (!frame) return;
    frames_[name] = std::move(frame);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

SpriteFramePtr SpriteFrameCache::findFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (SpriteFramePtr f = findFrame(name)) return f;
    // insert reports true only for a name not yet in the set, so repeated lookups of a missing
    // frame, say once per drawn frame, log a single line.
    if (reportedMissing_.insert(name).second) {
        auto known = knownSheetOf_.find(name);
        if (known != knownSheetOf_.end())
            logMissing("missing sprite frame '%s' (is %s loaded?)", name.c_str(), known->second.c_str());
        else
            logMissing("missing sprite frame '%s' (no sprite sheet loaded so far has it)", name.c_str());
    }
    return nullptr;
}

}  // namespace engine
