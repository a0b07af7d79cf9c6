#include "sprite/SpriteFrameCache.h"

#include "base/Log.h"
#include "base/PropertyList.h"
#include "platform/FileUtils.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "sprite/SpriteFrame.h"

namespace bl {

namespace {

// A page's texture sits beside its atlas; the search paths are the fallback.
std::string pageTexturePath(const std::string& atlasPath, const std::string& texture) {
    // No separator is added between the two parts, so directoryOf has to supply it.
    std::string beside = FileUtils::directoryOf(atlasPath) + texture;
    return FileUtils::instance().isFileExist(beside) ? beside : texture;
}

/// Reads a frame's pixels in its page and turns them into design points; false (logged) when malformed.
bool readFrame(const PlistValue& entry, Texture2D* texture, const std::string& atlas, const std::string& name,
               Rect& rect, Vec2& trim, Size& original) {
    if (!entry.isDict()) {
        logf(LogLevel::Error, "atlas %s: frame %s is not a dictionary", atlas.c_str(), name.c_str());
        return false;
    }
    if (entry.flag("rotated")) {
        logf(LogLevel::Error, "atlas %s: frame %s is rotated, which is not supported", atlas.c_str(),
             name.c_str());
        return false;
    }
    rect = {static_cast<float>(entry.number("x")), static_cast<float>(entry.number("y")),
            static_cast<float>(entry.number("w")), static_cast<float>(entry.number("h"))};
    trim = {static_cast<float>(entry.number("trimX")), static_cast<float>(entry.number("trimY"))};
    original = {static_cast<float>(entry.number("originalWidth", rect.size.width)),
                static_cast<float>(entry.number("originalHeight", rect.size.height))};
    bool inPage = rect.minX() >= 0 && rect.minY() >= 0 && rect.size.width > 0 && rect.size.height > 0 &&
                  rect.maxX() <= static_cast<float>(texture->pixelsWide()) &&
                  rect.maxY() <= static_cast<float>(texture->pixelsHigh());
    bool inOriginal = trim.x >= 0 && trim.y >= 0 && trim.x + rect.size.width <= original.width &&
                      trim.y + rect.size.height <= original.height;
    // The placeholder of a missing page is smaller than any frame: keep the frames, transparent.
    if (!texture->isPlaceholder() && (!inPage || !inOriginal)) {
        logf(LogLevel::Error, "atlas %s: frame %s lies outside its page or its original", atlas.c_str(),
             name.c_str());
        return false;
    }
    // The page's pixels are the texture's: the frame keeps design points.
    const float k = texture->scale();
    rect = rect * (1 / k);
    trim = trim * (1 / k);
    original = original * (1 / k);
    return true;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    // Never destroyed at exit: the driver may already be gone by then.
    static auto* cache = new SpriteFrameCache;
    return *cache;
}

// The key is the name exactly as given to addSpriteFramesWithFile, not the resolved path.
bool SpriteFrameCache::isLoaded(const std::string& plist) const {
    return namesByFile_.count(plist) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isLoaded(plist)) {
        return true;
    }
    std::string atlasPath = FileUtils::instance().fullPathForFilename(plist);
    std::optional<PlistValue> root = PropertyList::parseFile(plist);
    if (!root) {
        return false;
    }
    const PlistValue* pages = root->find("pages");
    if (!pages || !pages->isArray()) {
        logf(LogLevel::Error, "atlas %s: no 'pages' array", plist.c_str());
        return false;
    }
    // Made before any page is read, so the file counts as loaded even when pages or frames are
    // skipped below; the failures above return earlier and leave a later call free to try again.
    std::vector<std::string>& names = namesByFile_[plist];
    for (const PlistValue& page : pages->items()) {
        std::string textureName = page.text("texture");
        const PlistValue* frames = page.find("frames");
        if (textureName.empty() || !frames || !frames->isDict()) {
            logf(LogLevel::Error, "atlas %s: a page without 'texture' or 'frames'", plist.c_str());
            continue;
        }
        Texture2D* texture = TextureCache::instance().addImage(pageTexturePath(atlasPath, textureName));
        if (!texture) {
            continue;
        }
        for (size_t i = 0; i < frames->size(); ++i) {
            const std::string& name = frames->keys()[i];
            Rect rect;
            Vec2 trim;
            Size original;
            if (!readFrame(frames->items()[i], texture, plist, name, rect, trim, original)) {
                continue;
            }
            addSpriteFrame(SpriteFrame::create(texture, rect, trim, original), name);
            names.push_back(name);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        return;
    }
    // Sprite copies this name to recognise a repeated request for the same frame, so it must match
    // the key.
    frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// Both tables are cleared together: with the file names left behind, addSpriteFramesWithFile would
// return early without restoring the frames. Sprites hold their own references to the frames they
// show.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    namesByFile_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = namesByFile_.find(plist);
    if (it == namesByFile_.end()) {
        return;
    }
    // A name already dropped by removeSpriteFrameByName is still listed here; erasing it again
    // does nothing.
    for (const std::string& name : it->second) {
        frames_.erase(name);
    }
    namesByFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

} // namespace bl
