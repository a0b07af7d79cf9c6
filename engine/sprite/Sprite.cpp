#include "sprite/Sprite.h"

#include "base/Log.h"
#include "render/GLProgramState.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "sprite/SpriteFrame.h"
#include "sprite/SpriteFrameCache.h"

#include <algorithm>

namespace bl {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = create();
    if (sprite) {
        sprite->setTexture(file);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    if (sprite) {
        sprite->setTexture(texture);
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    if (sprite) {
        sprite->setSpriteFrame(frame);
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = create();
    if (!sprite) {
        return nullptr;
    }
    if (SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
    } else {
        logf(LogLevel::Error, "cannot make a sprite of frame %s: no such frame", name.c_str());
        sprite->setTexture(TextureCache::instance().placeholder());
    }
    sprite->frameName_ = name;
    return sprite;
}

Texture2D* Sprite::texture() const {
    return frame_ ? frame_->texture() : nullptr;
}

void Sprite::setTexture(const std::string& file) {
    if (file == textureFile_ && frame_) {
        return;
    }
    setTexture(TextureCache::instance().addImage(file));
    textureFile_ = file;
}

void Sprite::setTexture(Texture2D* texture) {
    if (frame_ && frameName_.empty() && frame_->texture() == texture) {
        return;
    }
    showFrame(SpriteFrame::createWithTexture(texture));
    textureFile_.clear();
    frameName_.clear();
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (name == frameName_ && frame_) {
        return;
    }
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        logf(LogLevel::Error, "cannot show frame %s: no such frame", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == frame_.get()) {
        return;
    }
    showFrame(frame);
    textureFile_.clear();
    frameName_ = frame ? frame->name() : std::string();
}

void Sprite::showFrame(SpriteFrame* frame) {
    frame_ = frame;
    setContentSize(frame ? frame->originalSize() : Size());
}

void Sprite::setProgramState(GLProgramState* state) {
    programState_ = state;
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld, uint32_t) {
    // Fully transparent quads change nothing with the default program; a custom program may
    // ignore the vertex colour, so its quads are always drawn.
    if (!frame_ || (displayedOpacity() == 0 && !programState_)) {
        return;
    }
    Texture2D* tex = frame_->texture();
    Rect r = frame_->rect();
    Vec2 trim = frame_->trimOffset();
    Size original = frame_->originalSize();
    float texW = static_cast<float>(tex->pixelsWide()), texH = static_cast<float>(tex->pixelsHigh());
    // A trimmed frame grows by the one transparent texel of padding around it (where the original
    // and the page have room), so filtering at its edges matches the untrimmed original.
    float left = std::clamp(std::min(trim.x, r.minX()), 0.0f, 1.0f);
    float top = std::clamp(std::min(trim.y, r.minY()), 0.0f, 1.0f);
    float right = std::clamp(std::min(original.width - trim.x - r.size.width, texW - r.maxX()), 0.0f, 1.0f);
    float bottom =
        std::clamp(std::min(original.height - trim.y - r.size.height, texH - r.maxY()), 0.0f, 1.0f);
    r = {r.minX() - left, r.minY() - top, r.size.width + left + right, r.size.height + top + bottom};
    trim = {trim.x - left, trim.y - top};
    // Local corners: the trimmed rectangle where it lies in the original (y up).
    float x0 = trim.x, x1 = trim.x + r.size.width;
    float y0 = original.height - trim.y - r.size.height, y1 = original.height - trim.y;
    float u0 = r.minX() / texW, u1 = r.maxX() / texW;
    float vTop = r.minY() / texH, vBottom = r.maxY() / texH;

    Quad quad = rectangleQuad(nodeToWorld, {x0, y0}, {x1, y1}, {u0, vBottom}, {u1, vTop},
                              premultipliedShade(color_, displayedOpacity()));
    renderer.drawQuad(tex, programState_.get(), blend_, quad);
}

} // namespace bl
