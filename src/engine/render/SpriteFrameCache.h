#pragma once
// Sprite-sheet frames by name, read from XML property-list atlases (formats 0 to 3: keys
// x/y/width/height/offsetX/offsetY/originalWidth/originalHeight, or frame/offset/rotated/
// sourceSize, or textureRect/spriteOffset/textureRotated/spriteSourceSize).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/files/Value.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads the sheet; the texture is metadata.textureFileName (beside the plist) or the
    // plist's name with .png. False when unreadable. Loads are counted: a sheet loaded by
    // two screens stays until both have removed it, so a screen that goes during a
    // transition cannot take frames from the one that replaces it.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // From an already parsed dictionary (tests, generated sheets).
    bool addSpriteFramesWithDictionary(const ValueMap& dict, TexturePtr texture, const std::string& sheetName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Frames still shown keep their texture alive.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();

    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    // Null with one log line naming the frame and the sheet to load.
    SpriteFramePtr getSpriteFrameByName(const std::string& name);
    SpriteFramePtr findFrame(const std::string& name) const;  // quiet
    size_t getFrameCount() const { return frames_.size(); }

private:
    std::map<std::string, SpriteFramePtr> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // plist -> frame names
    std::map<std::string, std::string> knownSheetOf_;         // frame -> a sheet that had it
    std::set<std::string> reportedMissing_;
    std::map<std::string, int> uses_;  // plist -> loads not yet removed
};

}  // namespace engine
