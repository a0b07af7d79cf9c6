// Sprite atlases: any bytes as an atlas load or fail cleanly, and every frame kept lies inside its
// page and its original size.

#include "FuzzSupport.h"
#include "FuzzView.h"
#include "base/PropertyList.h"
#include "render/Texture2D.h"
#include "sprite/SpriteFrame.h"
#include "sprite/SpriteFrameCache.h"

namespace {

// Every frame the cache kept from a real page lies inside the page and inside its original.
void checkFrames(const uint8_t* data, size_t size) {
    const std::optional<bl::PlistValue> root = bl::PropertyList::parse(data, size, "input");
    const bl::PlistValue* pages = root ? root->find("pages") : nullptr;
    if (!pages) {
        return;
    }
    for (const bl::PlistValue& page : pages->items()) {
        const bl::PlistValue* frames = page.find("frames");
        for (size_t i = 0; frames && i < frames->keys().size(); ++i) {
            const bl::SpriteFrame* frame =
                bl::SpriteFrameCache::instance().spriteFrameByName(frames->keys()[i]);
            if (!frame || frame->texture()->isPlaceholder()) {
                continue;
            }
            const bl::Rect& rect = frame->rect();
            FUZZ_CHECK(rect.minX() >= 0 && rect.minY() >= 0 && rect.size.width > 0 && rect.size.height > 0);
            FUZZ_CHECK(rect.maxX() <= float(frame->texture()->pixelsWide()));
            FUZZ_CHECK(rect.maxY() <= float(frame->texture()->pixelsHigh()));
            FUZZ_CHECK(frame->trimOffset().x + rect.size.width <= frame->originalSize().width);
            FUZZ_CHECK(frame->trimOffset().y + rect.size.height <= frame->originalSize().height);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::startHeadlessEngine();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::inputFile("input.plist", data, size);
    bl::SpriteFrameCache& cache = bl::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile(file);
    checkFrames(data, size);
    cache.removeSpriteFramesFromFile(file);
    FUZZ_CHECK(cache.size() == 0);
    fuzz::endInput();
    return 0;
}
