#include "render/Renderer.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "render/GLInternal.h"
#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/GLView.h"
#include "render/Letterbox.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bl {

namespace {

// Quads per draw call at most; 16-bit indices reach 16384 quads.
constexpr size_t kMaxQuads = 8192;

GLenum toGL(BlendFactor factor) {
    switch (factor) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    }
    // Reached only by a value outside the listed factors, which then acts as One.
    return GL_ONE;
}

// The smallest rectangle around both, gap included: x 0..10 and 20..30 give 0..30.
Rect united(const Rect& a, const Rect& b) {
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// Rectangles that do not meet give a zero size, not a negative one: x 0..10 and 20..30 give x 20
// with width 0, which clips everything away.
Rect intersected(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Column-major orthographic projection of (0..w, 0..h) onto clip space.
void orthoProjection(float w, float h, float out[16]) {
    std::fill(out, out + 16, 0.0f);
    // Scaling by 2/w and shifting by -1 maps 0..w to -1..1: with w = 800, x = 0 gives -1, 400
    // gives 0 and 800 gives 1. y works the same way and grows upwards.
    out[0] = 2.0f / w;
    out[5] = 2.0f / h;
    out[10] = -1.0f;
    out[12] = -1.0f;
    out[13] = -1.0f;
    out[15] = 1.0f;
}

Rect wholeTarget(int width, int height) {
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

} // namespace

Vertex premultipliedShade(Color3B color, uint8_t alpha) {
    // Adding 127 before dividing rounds to the nearest value: 201 at alpha 128 gives (25728 + 127)
    // / 255 = 101, where plain division gives 100.
    auto premultiply = [alpha](uint8_t c) { return static_cast<uint8_t>((c * alpha + 127) / 255); };
    Vertex shade;
    shade.r = premultiply(color.r);
    shade.g = premultiply(color.g);
    shade.b = premultiply(color.b);
    shade.a = alpha;
    return shade;
}

Quad rectangleQuad(const Affine& nodeToWorld, Vec2 bottomLeft, Vec2 topRight, Vec2 uvBottomLeft,
                   Vec2 uvTopRight, const Vertex& shade) {
    // Each corner is transformed on its own, so rotation and skew in the node's transform carry
    // over to the quad.
    auto corner = [&](float x, float y, float u, float v) {
        Vec2 p = nodeToWorld.apply({x, y});
        Vertex out = shade;
        out.x = p.x;
        out.y = p.y;
        out.u = u;
        out.v = v;
        return out;
    };
    return {corner(bottomLeft.x, bottomLeft.y, uvBottomLeft.x, uvBottomLeft.y),
            corner(topRight.x, bottomLeft.y, uvTopRight.x, uvBottomLeft.y),
            corner(bottomLeft.x, topRight.y, uvBottomLeft.x, uvTopRight.y),
            corner(topRight.x, topRight.y, uvTopRight.x, uvTopRight.y)};
}

Renderer* Renderer::current() {
    GLView* view = GLView::current();
    return view ? &view->renderer() : nullptr;
}

Renderer::Renderer(unsigned defaultFramebuffer, int width, int height) : GLRestorable(Kind::Renderer) {
    targets_.push_back({defaultFramebuffer, width, height, wholeTarget(width, height)});
    viewPixels_ = {static_cast<float>(width), static_cast<float>(height)};
    vertices_.reserve(kMaxQuads * 4);
    makeBuffers();
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = Texture2D::createWithPixels(1, 1, white);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    applyTarget(targets_.front());
    gl::checkErrors("renderer setup");
}

void Renderer::makeBuffers() {
    std::vector<GLushort> indices(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        auto base = static_cast<GLushort>(q * 4);
        GLushort quad[6] = {base,
                            static_cast<GLushort>(base + 1),
                            static_cast<GLushort>(base + 2),
                            static_cast<GLushort>(base + 3),
                            static_cast<GLushort>(base + 2),
                            static_cast<GLushort>(base + 1)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
}

void Renderer::restoreGL() {
    makeBuffers();
    resetState();
}

Renderer::~Renderer() {
    batchTexture_ = RefPtr<Texture2D>();
    batchState_ = RefPtr<GLProgramState>();
    whiteTexture_ = RefPtr<Texture2D>();
    if (gl::contextAlive()) {
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
}

void Renderer::beginFrame() {
    drawCalls_ = 0;
    quads_ = 0;
    targets_.resize(1);
    refreshFrameViewport();
    scissors_.clear();
    resetState();
}

void Renderer::setFrameTarget(unsigned framebuffer, std::function<Rect()> viewport) {
    flush();
    targets_.front().framebuffer = framebuffer;
    frameViewport_ = std::move(viewport);
    refreshFrameViewport();
    if (targets_.size() == 1) {
        applyTarget(targets_.front());
    }
}

void Renderer::refreshFrameViewport() {
    Target& frame = targets_.front();
    // A view resized by its host (a page's canvas) is drawn whole at its new size.
    const Rect shown = frameViewport_ && !viewResized_ ? frameViewport_()
                                                       : wholeTarget(static_cast<int>(viewPixels_.width),
                                                                     static_cast<int>(viewPixels_.height));
    if (frameArea_.width > 0 && frameArea_.height > 0) {
        // A frame area of another size than the view is shown whole in it, centred at one scale.
        const Rect fitted = letterboxViewport(frameArea_, shown.size);
        frame.viewport = {shown.minX() + fitted.minX(), shown.minY() + fitted.minY(), fitted.size.width,
                          fitted.size.height};
    } else {
        frame.viewport = shown;
    }
}

void Renderer::endFrame() {
    flush();
    // Published after the flush, so the last batch is counted too.
    lastDrawCalls_ = drawCalls_;
    lastQuads_ = quads_;
}

void Renderer::drawFrame(Node* root, float fadeAlpha, Color3B fadeColor) {
    beginFrame();
    clear({0, 0, 0, 1});
    if (root) {
        root->visit(*this, Affine::identity(), 0);
    }
    if (fadeAlpha > 0) {
        Size size = targetSize();
        // Clamped first so the cast stays within a byte, then rounded: 0.5 gives 127.5 + 0.5 =
        // 128.
        auto a = static_cast<uint8_t>(std::clamp(fadeAlpha, 0.0f, 1.0f) * 255 + 0.5f);
        Vertex corner = premultipliedShade(fadeColor, a);
        // The corners start at position 0, so only the right and top edges need moving to cover
        // the target. The overlay is queued after the scene and so blends over it.
        Quad quad{corner, corner, corner, corner};
        quad.br.x = quad.tr.x = size.width;
        quad.tl.y = quad.tr.y = size.height;
        drawQuad(nullptr, nullptr, BlendFunc::premultiplied(), quad);
    }
    endFrame();
}

void Renderer::installFrameDrawer() {
    Director::instance().setFrameDrawer([this](Scene* running, float fadeAlpha, Color3B fadeColor) {
        if (frameFitsScene_ && running) {
            setFrameArea(running->contentSize());
        }
        drawFrame(running, fadeAlpha, fadeColor);
        // Pictures decoded ahead go up a few a frame, so the frame that builds their screen only
        // finds them.
        constexpr double kUploadSecondsPerFrame = 0.003;
        TextureCache::instance().uploadPreloadedImages(kUploadSecondsPerFrame);
    });
}

void Renderer::clear(Color4F color) {
    // Clearing ignores the scissor stack: a clear covers the target.
    clearWithin(color, std::nullopt);
}

void Renderer::clear(Color4F color, const Rect& area) {
    clearWithin(color, area);
}

void Renderer::clearWithin(Color4F color, const std::optional<Rect>& area) {
    flush();
    const Target& target = targets_.back();
    std::optional<Rect> within = area;
    if (!within && target.viewport != wholeTarget(target.width, target.height)) {
        // The framebuffer is larger than the frame: what lies beside it is a black bar.
        constexpr Color4F kBar{0, 0, 0, 1};
        glClearColor(kBar.r, kBar.g, kBar.b, kBar.a);
        applyScissor(std::nullopt);
        glClear(GL_COLOR_BUFFER_BIT);
        if (color == kBar) {
            return;
        }
        within = wholeTarget(target.width, target.height);
    }
    glClearColor(color.r, color.g, color.b, color.a);
    applyScissor(within);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::drawQuads(Texture2D* texture, GLProgramState* state, BlendFunc blend, const Quad* quads,
                         size_t count) {
    queue(texture, state, blend, quads, count, nullptr);
}

void Renderer::drawQuad(Texture2D* texture, GLProgramState* state, BlendFunc blend, const Quad& quad,
                        const Rect& coverage) {
    queue(texture, state, blend, &quad, 1, &coverage);
}

void Renderer::queue(Texture2D* texture, GLProgramState* state, BlendFunc blend, const Quad* quads,
                     size_t count, const Rect* coverage) {
    if (count == 0) {
        return;
    }
    // Defaults are filled in before the batch comparison, so consecutive flat quads passed with
    // null share one batch.
    if (!texture) {
        texture = whiteTexture_.get();
    }
    if (!state) {
        state = GLProgramState::defaultState();
    }
    if (!texture || !state) {
        return;
    }
    // States are compared by address and their uniforms are applied only in flush(), so all quads
    // of a batch draw with the values the state holds at that moment.
    if (texture != batchTexture_.get() || state != batchState_.get() || !(blend == batchBlend_)) {
        // Must come before the assignments below, as flush() draws the old quads with the batch
        // fields.
        flush();
        batchTexture_ = texture;
        batchState_ = state;
        batchBlend_ = blend;
    }
    while (count > 0) {
        // Four vertices make a quad. A large request is split: 20000 quads into an empty list go
        // as 8192, 8192 and 3616.
        size_t room = kMaxQuads - vertices_.size() / 4;
        if (room == 0) {
            flush();
            room = kMaxQuads;
        }
        // The first quads of a batch set its coverage and later ones widen it. One quad without
        // coverage empties it for the rest of the batch, since that quad may draw anywhere.
        if (vertices_.empty()) {
            batchCoverage_ = coverage ? std::optional<Rect>(*coverage) : std::nullopt;
        } else if (batchCoverage_) {
            batchCoverage_ =
                coverage ? std::optional<Rect>(united(*batchCoverage_, *coverage)) : std::nullopt;
        }
        size_t n = std::min(room, count);
        // Reads the quads as a flat run of vertices, which needs Quad to hold its four vertices
        // and nothing else.
        const auto* first = reinterpret_cast<const Vertex*>(quads);
        vertices_.insert(vertices_.end(), first, first + n * 4);
        quads += n;
        count -= n;
    }
}

void Renderer::captureBatch() {
    if (capture_) {
        capture_->insert(capture_->end(), vertices_.begin(), vertices_.end());
    }
    if (drawCapture_) {
        // The quad count ties the call to its vertices in the sink: calls of 3 and 2 quads own
        // vertices 0 to 11 and 12 to 19. The entry's references keep the texture and state alive
        // for a later replay.
        drawCapture_->push_back({batchTexture_, batchState_, batchBlend_, batchClip(), vertices_.size() / 4});
    }
}

void Renderer::flush() {
    if (vertices_.empty()) {
        return;
    }
    // Recording makes no GL call and leaves the frame's counters alone.
    if (recordOnly_) {
        captureBatch();
        vertices_.clear();
        return;
    }
    GLProgram* program = batchState_->program();
    glUseProgram(program->name());
    Size size = targetSize();
    float projection[16];
    orthoProjection(size.width, size.height, projection);
    // A negative location means the program does not use that uniform. Positions are already in
    // world pixels, so both matrix uniforms get the same projection.
    if (program->mvpLocation() >= 0) {
        GLProgram::setUniformMat4(program->mvpLocation(), projection);
    }
    if (program->projectionLocation() >= 0) {
        GLProgram::setUniformMat4(program->projectionLocation(), projection);
    }
    if (program->textureLocation() >= 0) {
        GLProgram::setUniformInt(program->textureLocation(), 0);
    }
    // Uniforms go to the program in use, so this has to follow glUseProgram.
    batchState_->applyUniforms();

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_->name());
    applyBlend(batchBlend_);
    applyScissor(batchClip());

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribColor);
    glEnableVertexAttribArray(kAttribTexCoord);
    // With a vertex buffer bound, the pointer arguments are byte offsets into it. Colour bytes are
    // normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    auto quadCount = static_cast<GLsizei>(vertices_.size() / 4);
    // Has to run before the list is cleared and while the batch fields still describe this call.
    captureBatch();
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
    gl::checkErrors("draw call");
    ++drawCalls_;
    quads_ += quadCount;
    vertices_.clear();
}

void Renderer::pushScissor(const Rect& world) {
    // The pending quads belong to the outer clip, so they go out before the stack changes.
    flush();
    scissors_.push_back(scissors_.empty() ? world : intersected(world, scissors_.back()));
}

void Renderer::popScissor() {
    if (scissors_.empty()) {
        log("popScissor without pushScissor");
        return;
    }
    flush();
    scissors_.pop_back();
}

// An empty result means no clipping at all, unlike a rectangle of zero size, which lets nothing
// through.
std::optional<Rect> Renderer::batchClip() const {
    if (scissors_.empty()) {
        return batchCoverage_;
    }
    return batchCoverage_ ? intersected(scissors_.back(), *batchCoverage_) : scissors_.back();
}

void Renderer::applyScissor(const std::optional<Rect>& clip) {
    if (scissorKnown_ && clip == currentScissor_) {
        return;
    }
    scissorKnown_ = true;
    currentScissor_ = clip;
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect r = targetPixels(*clip);
    glEnable(GL_SCISSOR_TEST);
    auto x0 = static_cast<GLint>(std::floor(r.minX())), y0 = static_cast<GLint>(std::floor(r.minY()));
    auto x1 = static_cast<GLint>(std::ceil(r.maxX())), y1 = static_cast<GLint>(std::ceil(r.maxY()));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Renderer::pushTarget(unsigned framebuffer, int width, int height) {
    flush();
    targets_.push_back({framebuffer, width, height, wholeTarget(width, height)});
    applyTarget(targets_.back());
}

void Renderer::popTarget() {
    if (targets_.size() <= 1) {
        log("popTarget without pushTarget");
        return;
    }
    flush();
    targets_.pop_back();
    applyTarget(targets_.back());
}

Size Renderer::targetSize() const {
    const Target& t = targets_.back();
    return {static_cast<float>(t.width), static_cast<float>(t.height)};
}

void Renderer::resizeView(int width, int height) {
    flush();
    viewPixels_ = {static_cast<float>(width), static_cast<float>(height)};
    viewResized_ = true;
    fitViewTarget();
}

void Renderer::setFrameArea(Size area) {
    if (area == frameArea_) {
        return;
    }
    flush();
    frameArea_ = area;
    fitViewTarget();
}

void Renderer::fitViewTarget() {
    Target& view = targets_.front();
    const Size drawn = frameArea_.width > 0 && frameArea_.height > 0 ? frameArea_ : viewPixels_;
    view.width = static_cast<int>(drawn.width);
    view.height = static_cast<int>(drawn.height);
    refreshFrameViewport();
    scissorKnown_ = false;
    if (targets_.size() == 1) {
        applyTarget(view);
    }
}

Rect Renderer::targetPixels(const Rect& world) const {
    const Target& target = targets_.back();
    const Rect& shown = target.viewport;
    const float sx = shown.size.width / static_cast<float>(target.width);
    const float sy = shown.size.height / static_cast<float>(target.height);
    const Rect pixels(shown.minX() + world.minX() * sx, shown.minY() + world.minY() * sy,
                      world.size.width * sx, world.size.height * sy);
    return intersected(pixels, shown);
}

void Renderer::applyTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    const Rect& shown = target.viewport;
    glViewport(static_cast<GLint>(shown.minX()), static_cast<GLint>(shown.minY()),
               static_cast<GLsizei>(shown.size.width), static_cast<GLsizei>(shown.size.height));
    // A scissor is kept in world pixels, which another target places elsewhere.
    scissorKnown_ = false;
}

void Renderer::applyBlend(BlendFunc blend) {
    if (blendKnown_ && blend == currentBlend_) {
        return;
    }
    glBlendFunc(toGL(blend.src), toGL(blend.dst));
    currentBlend_ = blend;
    blendKnown_ = true;
}

void Renderer::resetState() {
    // The cached values stay but are no longer believed, so the next blend and scissor settings
    // reach GL even when they look unchanged.
    blendKnown_ = false;
    scissorKnown_ = false;
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    applyTarget(targets_.back());
}

} // namespace bl
