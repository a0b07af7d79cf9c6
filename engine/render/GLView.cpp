#include "render/GLView.h"

#include "base/Log.h"
#include "core/Director.h"
#include "render/GLInternal.h"
#include "render/GLProgramCache.h"
#include "render/GLProgramState.h"
#include "render/GLRestorable.h"
#include "render/GLSurface.h"
#include "render/Letterbox.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bl {

namespace gl {

namespace {
bool alive = false;
bool canBeRestored = false;
} // namespace

bool contextAlive() {
    return alive;
}

void setContextAlive(bool a) {
    alive = a;
}

bool restorable() {
    return canBeRestored;
}

void setRestorable(bool on) {
    canBeRestored = on;
}

void checkErrors(const char* where) {
#ifndef NDEBUG
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        logf(LogLevel::Error, "GL error 0x%04x after %s", error, where);
    }
#else
    (void)where;
#endif
}

} // namespace gl

namespace {

GLContextAttrs& defaultAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

// Never destroyed at exit: the driver may already be gone by then.
GLView*& currentView() {
    static GLView* view = nullptr;
    return view;
}

} // namespace

namespace {

// Blocks of picture size (decoded pictures, the driver's copies of textures) come straight from the system
// and go straight back when freed. With the allocator's default, the threshold slides up to the largest block
// freed so far, and the pictures a screen frees when it is left stay resident, scattered over the arenas of
// the threads that decoded them: the resident size grew by hundreds of MiB over studio round trips.
void giveLargeBlocksBack() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

} // namespace

GLView::GLView(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {
    giveLargeBlocksBack();
    gl::setContextAlive(true);
    Size size = surface_->size();
    const char* mode = !surface_->headless()     ? "window"
                       : surface_->framebuffer() ? "offscreen framebuffer"
                                                 : "pbuffer";
    logf(LogLevel::Info, "GL view %gx%g (%s) on %s", size.width, size.height, mode,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    renderer_ = std::make_unique<Renderer>(surface_->framebuffer(), static_cast<int>(size.width),
                                           static_cast<int>(size.height));
    targetSurface();
    autorelease();
    if (!currentView()) {
        setCurrent(this);
    }
}

GLView::~GLView() {
    surface_->makeCurrent();
    // Objects made for this context cannot outlive it.
    TextureCache::instance().removeAllTextures();
    TextureCache::instance().dropPreloadedImages();
    GLProgramState::releaseDefaultState();
    GLProgramCache::instance().removeAllPrograms();
    renderer_.reset();
    gl::setContextAlive(false);
    surface_.reset();
}

GLView* GLView::createWindow(const std::string& title, Size size, const GLContextAttrs& attrs) {
    std::unique_ptr<Surface> surface = openWindowSurface(title, size, attrs);
    return surface ? new GLView(std::move(surface)) : nullptr;
}

GLView* GLView::createHeadless(Size size, const GLContextAttrs& attrs) {
    if (size.width < 1 || size.height < 1) {
        logf(LogLevel::Error, "cannot make a %gx%g headless view", size.width, size.height);
        return nullptr;
    }
    std::unique_ptr<Surface> surface = openHeadlessSurface(size, attrs);
    return surface ? new GLView(std::move(surface)) : nullptr;
}

GLView* GLView::create(const std::string& name) {
    return createWindow(name, {768, 1024}, defaultAttrs());
}

void GLView::setDefaultContextAttrs(const GLContextAttrs& attrs) {
    defaultAttrs() = attrs;
}

const GLContextAttrs& GLView::defaultContextAttrs() {
    return defaultAttrs();
}

GLView* GLView::current() {
    return currentView();
}

void GLView::setCurrent(GLView* view) {
    if (view == currentView()) {
        return;
    }
    GLView* old = std::exchange(currentView(), view);
    if (view) {
        view->retain();
    }
    if (old) {
        old->release();
    }
    if (view) {
        view->makeCurrent();
        Director::instance().setWinSize(view->frameSize());
    }
}

void GLView::makeCurrent() {
    surface_->makeCurrent();
}

void GLView::targetSurface() {
    renderer_->setFrameTarget(surface_->framebuffer(),
                              [surface = surface_.get()] { return surface->viewport(); });
}

void GLView::swapBuffers() {
    surface_->swapBuffers();
}

void GLView::toggleFullScreen() {
    surface_->toggleFullScreen();
}

Size GLView::windowSize() const {
    return surface_->windowPoints();
}

ContentPoint GLView::pixelAtWindowPoint(Vec2 point) const {
    return windowPointToContent(surface_->size(), surface_->windowPoints(), point);
}

Size GLView::frameSize() const {
    return surface_->size();
}

bool GLView::resizeFrame(Size pixels) {
    if (pixels.width < 1 || pixels.height < 1 || !surface_->resize(pixels)) {
        return false;
    }
    const Size now = surface_->size();
    renderer_->resizeView(static_cast<int>(now.width), static_cast<int>(now.height));
    return true;
}

bool GLView::isHeadless() const {
    return surface_->headless();
}

uint32_t GLView::windowId() const {
    return surface_->windowId();
}

void GLView::setVSync(bool on) {
    surface_->setVSync(on);
}

bool GLView::contextLost() const {
    return surface_->contextLost();
}

void GLView::restoreContext() {
    surface_->makeCurrent();
    GLRestorable::restoreAll();
    logf(LogLevel::Info, "GL view: every picture, program and target made again in the new context");
}

std::vector<uint8_t> GLView::readPixels(const Rect& rect) const {
    return readRows(surface_->framebuffer(), rect);
}

std::vector<uint8_t> GLView::readFrame() {
    const Size size = surface_->size();
    const Rect whole(0, 0, size.width, size.height);
    if (!surface_->showsScaled()) {
        return readPixels(whole);
    }
    const unsigned picture = surface_->pictureFramebuffer();
    if (!picture) {
        return {};
    }
    renderer_->setFrameTarget(picture);
    Director::instance().drawFrame();
    std::vector<uint8_t> pixels = readRows(picture, whole);
    targetSurface();
    return pixels;
}

std::vector<uint8_t> GLView::readRows(unsigned framebuffer, const Rect& rect) const {
    auto x = static_cast<GLint>(rect.minX()), y = static_cast<GLint>(rect.minY());
    auto w = static_cast<GLsizei>(rect.size.width), h = static_cast<GLsizei>(rect.size.height);
    if (w <= 0 || h <= 0) {
        return {};
    }
    renderer_->flush();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl::checkErrors("readPixels");
    renderer_->resetState();
    // GL reads bottom-up; callers want the top row first.
    size_t stride = static_cast<size_t>(w) * 4;
    for (GLsizei top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
    return pixels;
}

} // namespace bl
