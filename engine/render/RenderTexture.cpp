#include "render/RenderTexture.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/Node.h"
#include "platform/FileUtils.h"
#include "render/GLInternal.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

#include <mutex>
#include <thread>
#include <vector>

namespace bl {

namespace {

// The encoding threads of pending saves, joined before the process ends.
class SaveThreads {
  public:
    ~SaveThreads() { joinAll(); }
    void start(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(job));
    }
    void joinAll() {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(threads_);
        }
        for (std::thread& t : running) {
            t.join();
        }
    }

  private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

SaveThreads& saveThreads() {
    static SaveThreads threads;
    return threads;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

} // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Error, "cannot make a %dx%d render texture", width, height);
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPixels(width, height, nullptr);
    if (!texture) {
        return nullptr;
    }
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
        return nullptr;
    }
    return autoreleased(new RenderTexture(width, height, framebuffer, texture));
}

RenderTexture::RenderTexture(int width, int height, unsigned framebuffer, Texture2D* texture)
    : width_(width), height_(height), framebuffer_(framebuffer), texture_(texture) {}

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

void RenderTexture::clear(Color4F color) {
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        return;
    }
    bool wasDrawing = drawing_;
    begin();
    renderer->clear(color);
    if (!wasDrawing) {
        end();
    }
}

Image RenderTexture::readImage() {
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
        retain();
        Director::instance().postToMainThread([this, callback, fullPath] {
            if (callback) {
                callback(this, false, fullPath);
            }
            release();
        });
        return;
    }
    Image image = readImage();
    // Kept alive until the callback has run on the drawing thread.
    retain();
    saveThreads().start([this, image = std::move(image), format, rgba, callback, fullPath]() mutable {
        if (format == ImageFormat::Png && rgba) {
            image.unpremultiply();
        }
        std::vector<uint8_t> bytes = image.encode(format, rgba);
        bool ok = !bytes.empty() && FileUtils::writeFileAtomically(fullPath, bytes.data(), bytes.size());
        if (!ok) {
            logf(LogLevel::Error, "saving the picture %s failed", fullPath.c_str());
        }
        Director::instance().postToMainThread([this, callback, ok, fullPath] {
            if (callback) {
                callback(this, ok, fullPath);
            }
            release();
        });
    });
}

void RenderTexture::waitForSaves() {
    saveThreads().joinAll();
}

} // namespace bl
