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

namespace {

/// A frame's texels, grown by one transparent texel of padding around them (where the original and the
/// texture have room) so that filtered edges match the untrimmed original, and where they are drawn in
/// the sprite's space (y up).
struct Placement {
    Rect texels;
    Rect local;
};

Placement place(const Rect& rect, Vec2 trim, Size original, Size texture) {
    float left = std::clamp(std::min(trim.x, rect.minX()), 0.0f, 1.0f);
    float top = std::clamp(std::min(trim.y, rect.minY()), 0.0f, 1.0f);
    float right = std::clamp(std::min(original.width - trim.x - rect.size.width, texture.width - rect.maxX()),
                             0.0f, 1.0f);
    float bottom = std::clamp(
        std::min(original.height - trim.y - rect.size.height, texture.height - rect.maxY()), 0.0f, 1.0f);
    Rect texels{rect.minX() - left, rect.minY() - top, rect.size.width + left + right,
                rect.size.height + top + bottom};
    Vec2 at{trim.x - left, trim.y - top};
    return {texels,
            {at.x, original.height - at.y - texels.size.height, texels.size.width, texels.size.height}};
}

/// The part of a frame's rectangle in its texture that holds texels drawing anything (empty when none).
Rect contentOf(const Rect& rect, const Rect& content) {
    float x0 = std::max(rect.minX(), content.minX()), y0 = std::max(rect.minY(), content.minY());
    float x1 = std::min(rect.maxX(), content.maxX()), y1 = std::min(rect.maxY(), content.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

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
    // Placement works in the texture's texels; what it places comes back to design points.
    Texture2D* tex = frame_->texture();
    const float k = tex->scale();
    const Rect rect = frame_->rect() * k;
    const Vec2 trim = frame_->trimOffset() * k;
    const Size original = frame_->originalSize() * k;
    const Size texture{static_cast<float>(tex->pixelsWide()), static_cast<float>(tex->pixelsHigh())};
    const Placement whole = place(rect, trim, original, texture);
    const Rect& t = whole.texels;
    const Rect local = whole.local * (1 / k);
    Quad quad = rectangleQuad(nodeToWorld, local.origin, {local.maxX(), local.maxY()},
                              {t.minX() / texture.width, t.maxY() / texture.height},
                              {t.maxX() / texture.width, t.minY() / texture.height},
                              premultipliedShade(color_, displayedOpacity()));
    if (!renderer.trimming() || !blend_.transparentKeepsTarget()) {
        renderer.drawQuad(tex, programState_.get(), blend_, quad);
        return;
    }
    // Transparent texels leave the target as it is: the quad is clipped to where the others lie. Clipping
    // keeps the very triangles (a smaller quad would interpolate its texture coordinates from other corners
    // and round differently), so the pixels stay the same.
    const Rect content = contentOf(rect, tex->contentRect() * k);
    if (content.size.width <= 0 || content.size.height <= 0) {
        return;
    }
    if (content == rect) {
        // Opaque texels at full opacity replace the target whatever it holds: blending them is wasted.
        const bool opaque = tex->isOpaque() && !programState_ && displayedOpacity() == 255 &&
                            (blend_ == BlendFunc::premultiplied() || blend_ == BlendFunc::straightAlpha());
        renderer.drawQuad(tex, programState_.get(), opaque ? BlendFunc::opaque() : blend_, quad);
        return;
    }
    const Vec2 contentTrim{trim.x + content.minX() - rect.minX(), trim.y + content.minY() - rect.minY()};
    const Rect shown = place(content, contentTrim, original, texture).local * (1 / k);
    renderer.drawQuad(tex, programState_.get(), blend_, quad, nodeToWorld.applyToRect(shown));
}

} // namespace bl
