/*
 * Makes autoreleased frames that hold a reference to their texture; a null texture gives a null
 * frame, which Sprite shows as no picture.
 */
#include "sprite/SpriteFrame.h"

#include "render/Texture2D.h"

namespace bl {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, Vec2 trimOffset, Size originalSize) {
    if (!texture) {
        return nullptr;
    }
    return autoreleased(new SpriteFrame(texture, rect, trimOffset, originalSize));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) {
        return nullptr;
    }
    Size size = texture->contentSize();
    // The whole picture is its own original, so nothing is trimmed.
    return create(texture, {0, 0, size.width, size.height}, {0, 0}, size);
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, Vec2 trimOffset, Size originalSize)
    : texture_(texture), rect_(rect), trimOffset_(trimOffset), originalSize_(originalSize) {}

} // namespace bl
