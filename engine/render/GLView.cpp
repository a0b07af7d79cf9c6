#include "render/GLView.h"

#include "base/Log.h"
#include "core/Director.h"
#include "render/DriverLibraries.h"
#include "render/GLInternal.h"
#include "render/GLProgramCache.h"
#include "render/GLProgramState.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace bl {

namespace gl {

namespace {
bool alive = false;
}

bool contextAlive() {
    return alive;
}

void setContextAlive(bool a) {
    alive = a;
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

struct GLView::Surface {
    virtual ~Surface() = default;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual Size size() const = 0;
    virtual unsigned framebuffer() const { return 0; }
    virtual bool headless() const = 0;
    virtual uint32_t windowId() const { return 0; }
    virtual void setVSync(bool) {}
};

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

// An SDL window with its GLES2 context.
struct WindowSurface : GLView::Surface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~WindowSurface() override {
        if (context) {
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        // SDL's video stays up: quitting it unloads the GL driver, whose own allocations would
        // then show as leaks of an unknown library at exit.
    }
    void makeCurrent() override { SDL_GL_MakeCurrent(window, context); }
    void swapBuffers() override { SDL_GL_SwapWindow(window); }
    Size size() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    bool headless() const override { return false; }
    uint32_t windowId() const override { return SDL_GetWindowID(window); }
    void setVSync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
};

// The largest size of the same aspect that fits the usable screen area.
Size fitToScreen(Size wanted) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return wanted;
    }
    // Leave room for the window's title bar.
    float room = std::min(usable.w / wanted.width, (usable.h - 40) / wanted.height);
    if (room >= 1.0f) {
        return wanted;
    }
    return {std::floor(wanted.width * room), std::floor(wanted.height * room)};
}

std::unique_ptr<GLView::Surface> openWindow(const std::string& title, Size size,
                                            const GLContextAttrs& attrs) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logf(LogLevel::Error, "cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    auto surface = std::make_unique<WindowSurface>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.samples);
    Size fitted = fitToScreen(size);
    surface->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       static_cast<int>(fitted.width), static_cast<int>(fitted.height),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!surface->window) {
        logf(LogLevel::Error, "cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    surface->context = SDL_GL_CreateContext(surface->window);
    if (!surface->context) {
        logf(LogLevel::Error, "cannot create an OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(surface->window, surface->context);
    surface->setVSync(true);
    return surface;
}

// Headless views share the one EGL display of the process.
int& headlessDisplayUsers() {
    static int users = 0;
    return users;
}

// The last headless view closes the display, which ends the driver's threads: they must not
// outlive the game into the exit.
void releaseHeadlessDisplay(EGLDisplay display) {
    if (--headlessDisplayUsers() > 0) {
        return;
    }
    gl::keepLoadedLibrariesMapped();
    eglTerminate(display);
    eglReleaseThread();
}

// A headless EGL context: a pbuffer when the driver offers one, else an offscreen framebuffer.
struct HeadlessSurface : GLView::Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface pbuffer = EGL_NO_SURFACE;
    int width = 0, height = 0;
    GLuint fbo = 0, colorTexture = 0, depthStencil = 0;

    ~HeadlessSurface() override {
        if (fbo) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &colorTexture);
            glDeleteRenderbuffers(1, &depthStencil);
        }
        if (display != EGL_NO_DISPLAY) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (pbuffer != EGL_NO_SURFACE) {
                eglDestroySurface(display, pbuffer);
            }
            if (context != EGL_NO_CONTEXT) {
                eglDestroyContext(display, context);
            }
            releaseHeadlessDisplay(display);
        }
    }
    void makeCurrent() override { eglMakeCurrent(display, pbuffer, pbuffer, context); }
    void swapBuffers() override {
        // Nothing is shown; make sure the frame is complete.
        glFlush();
    }
    Size size() const override { return {static_cast<float>(width), static_cast<float>(height)}; }
    unsigned framebuffer() const override { return fbo; }
    bool headless() const override { return true; }

    bool makeFramebuffer(const GLContextAttrs& attrs) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &colorTexture);
        glBindTexture(GL_TEXTURE_2D, colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        if (attrs.depth > 0 || attrs.stencil > 0) {
            const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
            bool packed = extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil");
            glGenRenderbuffers(1, &depthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
            glRenderbufferStorage(GL_RENDERBUFFER, packed ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16,
                                  width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
            if (packed) {
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          depthStencil);
            }
        }
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logf(LogLevel::Error, "offscreen framebuffer incomplete: 0x%04x", status);
            return false;
        }
        return true;
    }
};

EGLDisplay openHeadlessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) {
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    }
    return display;
}

bool chooseConfig(EGLDisplay display, const GLContextAttrs& attrs, EGLint surfaceType, EGLConfig* config) {
    const EGLint wanted[] = {EGL_RED_SIZE,        attrs.red,          EGL_GREEN_SIZE,   attrs.green,
                             EGL_BLUE_SIZE,       attrs.blue,         EGL_ALPHA_SIZE,   attrs.alpha,
                             EGL_DEPTH_SIZE,      attrs.depth,        EGL_STENCIL_SIZE, attrs.stencil,
                             EGL_SAMPLES,         attrs.samples,      EGL_SURFACE_TYPE, surfaceType,
                             EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLint count = 0;
    return eglChooseConfig(display, wanted, config, 1, &count) && count > 0;
}

std::unique_ptr<GLView::Surface> openHeadless(Size size, const GLContextAttrs& attrs) {
    auto surface = std::make_unique<HeadlessSurface>();
    surface->width = static_cast<int>(size.width);
    surface->height = static_cast<int>(size.height);
    surface->display = openHeadlessDisplay();
    EGLint major = 0, minor = 0;
    if (surface->display == EGL_NO_DISPLAY || !eglInitialize(surface->display, &major, &minor)) {
        logf(LogLevel::Error, "cannot open a headless EGL display (error 0x%04x)", eglGetError());
        surface->display = EGL_NO_DISPLAY;
        return nullptr;
    }
    ++headlessDisplayUsers();
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLConfig config = nullptr;
    bool pbufferConfig = chooseConfig(surface->display, attrs, EGL_PBUFFER_BIT, &config);
    if (!pbufferConfig && !chooseConfig(surface->display, attrs, 0, &config)) {
        logf(LogLevel::Error, "no EGL configuration for OpenGL ES 2 (error 0x%04x)", eglGetError());
        return nullptr;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    surface->context = eglCreateContext(surface->display, config, EGL_NO_CONTEXT, contextAttrs);
    if (surface->context == EGL_NO_CONTEXT) {
        logf(LogLevel::Error, "cannot create a headless OpenGL ES 2 context (error 0x%04x)", eglGetError());
        return nullptr;
    }
    // BRISOLANE_HEADLESS_FBO=1 skips the pbuffer, for drivers whose pbuffers misbehave.
    const char* forceFbo = std::getenv("BRISOLANE_HEADLESS_FBO");
    if (pbufferConfig && !(forceFbo && std::strcmp(forceFbo, "1") == 0)) {
        const EGLint pbufferAttrs[] = {EGL_WIDTH, surface->width, EGL_HEIGHT, surface->height, EGL_NONE};
        surface->pbuffer = eglCreatePbufferSurface(surface->display, config, pbufferAttrs);
    }
    if (!eglMakeCurrent(surface->display, surface->pbuffer, surface->pbuffer, surface->context)) {
        logf(LogLevel::Error, "cannot make the headless context current (error 0x%04x)", eglGetError());
        return nullptr;
    }
    if (surface->pbuffer == EGL_NO_SURFACE && !surface->makeFramebuffer(attrs)) {
        return nullptr;
    }
    return surface;
}

} // namespace

GLView::GLView(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {
    gl::setContextAlive(true);
    Size size = surface_->size();
    const char* mode = !surface_->headless()     ? "window"
                       : surface_->framebuffer() ? "offscreen framebuffer"
                                                 : "pbuffer";
    logf(LogLevel::Info, "GL view %gx%g (%s) on %s", size.width, size.height, mode,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    renderer_ = std::make_unique<Renderer>(surface_->framebuffer(), static_cast<int>(size.width),
                                           static_cast<int>(size.height));
    autorelease();
    if (!currentView()) {
        setCurrent(this);
    }
}

GLView::~GLView() {
    surface_->makeCurrent();
    // Objects made for this context cannot outlive it.
    TextureCache::instance().removeAllTextures();
    GLProgramState::releaseDefaultState();
    GLProgramCache::instance().removeAllPrograms();
    renderer_.reset();
    gl::setContextAlive(false);
    surface_.reset();
}

GLView* GLView::createWindow(const std::string& title, Size size, const GLContextAttrs& attrs) {
    std::unique_ptr<Surface> surface = openWindow(title, size, attrs);
    return surface ? new GLView(std::move(surface)) : nullptr;
}

GLView* GLView::createHeadless(Size size, const GLContextAttrs& attrs) {
    if (size.width < 1 || size.height < 1) {
        logf(LogLevel::Error, "cannot make a %gx%g headless view", size.width, size.height);
        return nullptr;
    }
    std::unique_ptr<Surface> surface = openHeadless(size, attrs);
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

void GLView::swapBuffers() {
    surface_->swapBuffers();
}

Size GLView::frameSize() const {
    return surface_->size();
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

std::vector<uint8_t> GLView::readPixels(const Rect& rect) const {
    auto x = static_cast<GLint>(rect.minX()), y = static_cast<GLint>(rect.minY());
    auto w = static_cast<GLsizei>(rect.size.width), h = static_cast<GLsizei>(rect.size.height);
    if (w <= 0 || h <= 0) {
        return {};
    }
    renderer_->flush();
    glBindFramebuffer(GL_FRAMEBUFFER, surface_->framebuffer());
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
