#pragma once
// Sprite frames by name, loaded from property-list atlases (schema in
// engine/README.md).

#include "base/Ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace bl {

class SpriteFrame;

class SpriteFrameCache {
  public:
    /// The process-wide cache.
    static SpriteFrameCache& instance();

    /// Loads every frame of an atlas (once per file); false, with a logged error, when the file is
    /// missing or malformed. Page textures are found beside the atlas or through the search paths.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// True when the atlas is loaded.
    bool isLoaded(const std::string& plist) const;
    /// Adds one frame under a name (replacing an older one).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame of that name, or null.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    /// Drops every frame.
    void removeSpriteFrames();
    /// Drops the frames an atlas file added.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Drops one frame.
    void removeSpriteFrameByName(const std::string& name);
    /// Number of frames.
    size_t size() const { return frames_.size(); }

  private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> namesByFile_;
};

} // namespace bl
