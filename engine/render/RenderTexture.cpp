#include "render/RenderTexture.h"

#include "base/BackgroundJobs.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Node.h"
#include "platform/FileUtils.h"
#include "render/GLInternal.h"
#include "render/GLProgramState.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <vector>

namespace bl {

namespace {

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// The GL rows of a band. Band 0 is the picture's top (GL rows run bottom-up), so that the bands are read
// back in the picture's order.
Rect bandRect(int band, int bands, int width, int height) {
    const int top = height - band * height / bands, bottom = height - (band + 1) * height / bands;
    return {0, static_cast<float>(bottom), static_cast<float>(width), static_cast<float>(top - bottom)};
}

// Targets whose drawing is spread over frames, kept alive until it is complete (drawing thread only).
std::vector<RefPtr<RenderTexture>>& spreading() {
    static auto* targets = new std::vector<RefPtr<RenderTexture>>;
    return *targets;
}

} // namespace

struct RenderTexture::Spread {
    struct Save {
        std::string fullPath;
        ImageFormat format;
        bool rgba;
        SaveCallback callback;
    };
    std::vector<Vertex> vertices;
    std::vector<CapturedDraw> draws;
    std::optional<Color4F> clearTo;
    int bands = 1;
    int drawn = 0;
    int read = 0;
    unsigned generation = 0;
    std::vector<uint8_t> pixels; // the picture's rows top-down, appended band by band
    std::vector<Save> saves;
};

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Error, "cannot make a %dx%d render texture", width, height);
        return nullptr;
    }
    if (!Renderer::current()) {
        logf(LogLevel::Error, "cannot make a render texture without a view");
        return nullptr;
    }
    // No pixels to upload: the first use clears the target, unless it clears every band itself.
    Texture2D* texture = Texture2D::createWithPixels(width, height, nullptr);
    if (!texture) {
        return nullptr;
    }
    const unsigned framebuffer = framebufferFor(texture);
    return framebuffer ? autoreleased(new RenderTexture(width, height, framebuffer, texture)) : nullptr;
}

unsigned RenderTexture::framebufferFor(Texture2D* texture) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logf(LogLevel::Error, "render texture framebuffer incomplete: 0x%04x", status);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

RenderTexture::RenderTexture(int width, int height, unsigned framebuffer, Texture2D* texture)
    : GLRestorable(Kind::RenderTarget), width_(width), height_(height), framebuffer_(framebuffer),
      texture_(texture) {}

void RenderTexture::restoreGL() {
    // Its texture is back, blank: what was drawn into it went with the context.
    framebuffer_ = framebufferFor(texture_.get());
    blank_ = true;
    if (spread_) {
        // A picture on its way is drawn again from its first band: the bands drawn are gone.
        spread_->drawn = spread_->read = 0;
        spread_->pixels.clear();
        blank_ = !spread_->clearTo;
    }
}

RenderTexture::~RenderTexture() {
    if (gl::contextAlive()) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
}

void RenderTexture::begin() {
    Renderer* renderer = Renderer::current();
    if (!renderer || drawing_) {
        return;
    }
    renderer->pushTarget(framebuffer_, width_, height_);
    drawing_ = true;
    if (blank_) {
        blank_ = false;
        renderer->clear({0, 0, 0, 0});
    }
}

void RenderTexture::beginWithClear(Color4F color) {
    begin();
    clear(color);
}

void RenderTexture::end() {
    Renderer* renderer = Renderer::current();
    if (!renderer || !drawing_) {
        return;
    }
    renderer->popTarget();
    drawing_ = false;
}

void RenderTexture::render(Node* root) {
    Renderer* renderer = Renderer::current();
    if (!renderer || !root) {
        return;
    }
    begin();
    root->visit(*renderer, Affine::identity(), 0);
    end();
}

void RenderTexture::renderOverFrames(Node* root, int frames, std::optional<Color4F> clearTo) {
    Renderer* renderer = Renderer::current();
    if (!renderer || !root) {
        return;
    }
    finishDrawing(); // one drawing at a time
    if (clearTo) {
        blank_ = false; // the bands clear every row
    }
    static unsigned generations = 0;
    auto spread = std::make_unique<Spread>();
    spread->clearTo = clearTo;
    spread->bands = std::clamp(frames, 1, height_);
    spread->generation = ++generations;
    // Room only: the pages are touched band by band as they are read.
    spread->pixels.reserve(static_cast<size_t>(width_) * height_ * 4);
    begin();
    renderer->setCapture(&spread->vertices, &spread->draws);
    renderer->setRecordOnly(true);
    root->visit(*renderer, Affine::identity(), 0);
    renderer->flush();
    renderer->setRecordOnly(false);
    renderer->setCapture(nullptr);
    end();
    spread_ = std::move(spread);
    spreading().push_back(this);
    // The frame that asks for the picture only records it.
    scheduleNextBand();
}

void RenderTexture::nextBand() {
    Spread& spread = *spread_;
    if (spread.read < spread.drawn) {
        readBand(spread.read++);
    }
    if (spread.drawn < spread.bands) {
        drawBand(spread.drawn++);
        scheduleNextBand();
        return;
    }
    std::unique_ptr<Spread> done = std::move(spread_);
    RefPtr<RenderTexture> keep(this);
    std::erase(spreading(), keep);
    Image image(width_, height_, std::move(done->pixels), true);
    for (Spread::Save& save : done->saves) {
        // The last save takes the picture, the others a copy.
        startSave(save.fullPath, save.format, save.rgba, std::move(save.callback),
                  &save == &done->saves.back() ? std::move(image) : Image(image));
    }
}

void RenderTexture::scheduleNextBand() {
    Director::instance().postToMainThread(
        [self = RefPtr<RenderTexture>(this), generation = spread_->generation] {
            if (self->spread_ && self->spread_->generation == generation) {
                self->nextBand();
            }
        });
}

void RenderTexture::drawBand(int band) {
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        return;
    }
    const Spread& spread = *spread_;
    const Rect rows = bandRect(band, spread.bands, width_, height_);
    begin();
    if (spread.clearTo) {
        renderer->clear(*spread.clearTo, rows);
    }
    renderer->pushScissor(rows);
    const Vertex* vertices = spread.vertices.data();
    for (const CapturedDraw& draw : spread.draws) {
        if (draw.scissor) {
            renderer->pushScissor(*draw.scissor);
        }
        renderer->drawQuads(draw.texture.get(), draw.state.get(), draw.blend,
                            reinterpret_cast<const Quad*>(vertices), draw.quads);
        if (draw.scissor) {
            renderer->popScissor();
        }
        vertices += draw.quads * 4;
    }
    renderer->popScissor();
    end();
    // Waiting for the band now lets the driver go of the pictures it drew from: llvmpipe otherwise keeps
    // every texture a band sampled (a whole studio's pictures) after they are deleted. Its rows are read
    // back in the next frame anyway, which waits for them too.
    glFinish();
}

void RenderTexture::readBand(int band) {
    Spread& spread = *spread_;
    const Rect rows = bandRect(band, spread.bands, width_, height_);
    const int y0 = static_cast<int>(rows.minY()), count = static_cast<int>(rows.size.height);
    const size_t stride = static_cast<size_t>(width_) * 4;
    const size_t start = spread.pixels.size();
    spread.pixels.resize(start + stride * count);
    uint8_t* rowsRead = spread.pixels.data() + start;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, y0, width_, count, GL_RGBA, GL_UNSIGNED_BYTE, rowsRead);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl::checkErrors("render texture band read");
    // GL rows run bottom-up, the picture's top-down.
    for (int row = 0; row < count / 2; ++row) {
        std::swap_ranges(rowsRead + row * stride, rowsRead + (row + 1) * stride,
                         rowsRead + (count - 1 - row) * stride);
    }
}

void RenderTexture::finishDrawing() {
    while (spread_) {
        nextBand();
    }
}

void RenderTexture::clear(Color4F color) {
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        return;
    }
    finishDrawing();
    blank_ = false;
    bool wasDrawing = drawing_;
    begin();
    renderer->clear(color);
    if (!wasDrawing) {
        end();
    }
}

Image RenderTexture::readImage() {
    finishDrawing();
    if (blank_) {
        clear({0, 0, 0, 0});
    }
    if (Renderer* renderer = Renderer::current()) {
        renderer->flush();
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl::checkErrors("render texture read");
    Image image(width_, height_, std::move(pixels), true);
    image.flipVertically();
    return image;
}

void RenderTexture::saveToFile(const std::string& fileName, ImageFormat format, bool rgba,
                               SaveCallback callback) {
    std::string fullPath = FileUtils::instance().writableFolder() + fileName;
    if (!isPlainFileName(fileName)) {
        logf(LogLevel::Error, "cannot save a picture as '%s': not a plain file name", fileName.c_str());
        // Kept alive until the callback has run, or until the queue is dropped with the game.
        Director::instance().postToMainThread([self = RefPtr<RenderTexture>(this), callback, fullPath] {
            if (callback) {
                callback(self.get(), false, fullPath);
            }
        });
        return;
    }
    if (spread_) {
        spread_->saves.push_back({fullPath, format, rgba, std::move(callback)});
        return;
    }
    startSave(fullPath, format, rgba, std::move(callback), readImage());
}

void RenderTexture::startSave(const std::string& fullPath, ImageFormat format, bool rgba,
                              SaveCallback callback, Image image) {
    // Kept alive until the callback has run on the drawing thread, or until the queue is dropped with the
    // game; the reference only moves on the worker, so it is counted on the drawing thread alone.
    startBackgroundJob([self = RefPtr<RenderTexture>(this), image = std::move(image), format, rgba, callback,
                        fullPath]() mutable {
        if (format == ImageFormat::Png && rgba) {
            image.unpremultiply();
        }
        std::vector<uint8_t> bytes = image.encode(format, rgba);
        bool ok = !bytes.empty() && FileUtils::writeFileAtomically(fullPath, bytes.data(), bytes.size());
        if (!ok) {
            logf(LogLevel::Error, "saving the picture %s failed", fullPath.c_str());
        }
        Director::instance().postToMainThread([self = std::move(self), callback, ok, fullPath] {
            if (callback) {
                callback(self.get(), ok, fullPath);
            }
        });
    });
}

void RenderTexture::waitForSaves() {
    std::vector<RefPtr<RenderTexture>> drawings = spreading();
    for (const RefPtr<RenderTexture>& target : drawings) {
        target->finishDrawing();
    }
    waitForBackgroundJobs();
}

} // namespace bl
