#include "render/GLSurface.h"

#include "base/Log.h"
#include "render/DriverLibraries.h"
#include "render/GLInternal.h"
#include "render/Letterbox.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace bl {

namespace {

// A framebuffer that draws into a colour texture, with the depth and stencil the context attributes ask for.
struct OffscreenTarget {
    GLuint fbo = 0, color = 0, depthStencil = 0;

    // Needs a current context and leaves the new framebuffer, texture and any renderbuffer bound.
    // On false the objects stay, for destroy to free.
    bool create(int width, int height, const GLContextAttrs& attrs, GLint filter) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GLES2 samples a texture without mipmaps only with a filter that uses none, and one whose
        // sides are not powers of two only when clamped to the edge, so a size such as 960x640
        // depends on these four settings.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (attrs.depth > 0 || attrs.stencil > 0) {
            // One renderbuffer serves both attachments when the driver has the packed format, even
            // if only depth or only stencil was asked for; otherwise it holds 16-bit depth alone.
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
    void destroy() {
        // The names are cleared below so that a second call does nothing. GL ignores the 0 of a
        // depthStencil that was not made. The context that owns the objects has to be current.
        if (fbo) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &color);
            glDeleteRenderbuffers(1, &depthStencil);
            fbo = color = depthStencil = 0;
        }
    }
};

// Room the window manager's frame takes around a window's drawing area.
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// A title bar's height, assumed until the window manager tells the real frame.
constexpr int kAssumedTitleBar = 40;

// The window size that shows all of `content` (never larger) inside the usable screen area with its frame,
// and the window's place, centred in that area.
SDL_Rect placeOnScreen(Size content, const SDL_Rect& usable, const Borders& frame) {
    // The room is what the frame leaves of the screen: 1920x1040 with a title bar of 40 gives
    // 1920x1000.
    const Size room(float(usable.w - frame.left - frame.right), float(usable.h - frame.top - frame.bottom));
    // Capped at 1, so small content is not enlarged. In that room 960x640 stays as it is, while
    // 1000x2000 becomes 500x1000 when fitScale gives 0.5.
    const float scale = std::min(1.0f, fitScale(content, room));
    const int w = std::max(1, int(std::floor(content.width * scale)));
    const int h = std::max(1, int(std::floor(content.height * scale)));
    // The place is the drawing area's own corner, so the frame's left and top are added. For
    // 960x640 in that room, with usable at 0,0, x is (1920 - 960) / 2 = 480 and y is 40 + (1000 -
    // 640) / 2 = 220.
    const int x = usable.x + frame.left + std::max(0, (int(room.width) - w) / 2);
    const int y = usable.y + frame.top + std::max(0, (int(room.height) - h) / 2);
    return {x, y, w, h};
}

SDL_Rect windowPlace(SDL_Window* window) {
    SDL_Rect place{};
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.w, &place.h);
    return place;
}

void placeWindow(SDL_Window* window, const SDL_Rect& place) {
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
}

// Sizes and places the window so that the whole game shows in the usable screen area (without task bars)
// with the frame around it; the place it asked for (where it is, when the screen's area is unknown).
SDL_Rect fitToScreen(SDL_Window* window, Size content, const Borders& frame) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) != 0 ||
        usable.w <= 0 || usable.h <= 0) {
        return windowPlace(window);
    }
    const SDL_Rect place = placeOnScreen(content, usable, frame);
    placeWindow(window, place);
    return place;
}

// The frame the window manager reports; none until it has, or without a window manager.
std::optional<Borders> reportedFrame(SDL_Window* window) {
    Borders frame;
    // All sides 0 counts as not reported, so a window without a frame is asked about again at each
    // swap.
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
        frame.top + frame.left + frame.bottom + frame.right == 0) {
        return std::nullopt;
    }
    return frame;
}

// The 32-bit items of a property of an X window (none when it or the window does not exist).
std::vector<unsigned long> xProperty(Display* display, Window window, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* first = reinterpret_cast<const unsigned long*>(data);
        items.assign(first, first + count);
    }
    if (data) {
        XFree(data);
    }
    return items;
}

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Who can make a window cover the screen.
enum class FullScreenBy {
    WindowManager, // asked for through SDL
    Game,          // no window manager: the window is moved and sized over the screen
    Nobody,        // a window manager that cannot: refused
};

// Without a window manager on an X display, asking SDL for full screen changes nothing but SDL's idea of
// the window's size. Other video systems' compositors all do it.
FullScreenBy fullScreenBy(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return FullScreenBy::WindowManager;
    }
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    // A window manager that has gone leaves its check window's id behind: a live one's window names itself.
    XSync(display, False);
    auto* previous = XSetErrorHandler(ignoreXError);
    const std::vector<unsigned long> check = xProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    const bool running = check.size() == 1 &&
                         xProperty(display, Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!running) {
        return FullScreenBy::Game;
    }
    const std::vector<unsigned long> supported = xProperty(display, root, "_NET_SUPPORTED", XA_ATOM);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    return std::find(supported.begin(), supported.end(), fullScreen) != supported.end()
               ? FullScreenBy::WindowManager
               : FullScreenBy::Nobody;
}

void logPlace(const SDL_Rect& place, const char* what, Size content) {
    logf(LogLevel::Info, "window %dx%d at %d,%d %s the game's %gx%g", place.w, place.h, place.x, place.y,
         what, content.width, content.height);
}

// What full screen leaves behind, to come back to.
struct Windowed {
    SDL_Rect place;
    bool maximized = false;
    FullScreenBy by = FullScreenBy::WindowManager;
};

// An SDL window with its GLES2 context. The game draws straight into it at its own size through the
// letterbox (viewport and scissor), whatever size the player gives the window; a picture of a frame is
// drawn again into a target of the game's size.
struct WindowSurface : GLView::Surface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Size content;
    GLContextAttrs attrs;
    OffscreenTarget picture; // made for the first picture asked for
    Size placed;             // the size the window was given at start
    bool framed = false;     // fitted to the frame the window manager reported
    std::optional<Windowed> beforeFullScreen;

    ~WindowSurface() override {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            picture.destroy();
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        // SDL's video stays up: quitting it unloads the GL driver, whose own allocations would
        // then show as leaks of an unknown library at exit.
    }
    void makeCurrent() override { SDL_GL_MakeCurrent(window, context); }
    void swapBuffers() override {
        fitToReportedFrame();
        SDL_GL_SwapWindow(window);
    }
    Size size() const override { return content; }
    Rect viewport() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return letterboxViewport(content, {float(w), float(h)});
    }
    bool showsScaled() const override { return true; }
    unsigned pictureFramebuffer() override {
        if (!picture.fbo && !picture.create(int(content.width), int(content.height), attrs, GL_NEAREST)) {
            picture.destroy();
        }
        return picture.fbo;
    }
    bool headless() const override { return false; }
    uint32_t windowId() const override { return SDL_GetWindowID(window); }
    void setVSync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
    Size windowPoints() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // The window manager may tell the frame only after the window is shown: then the window is fitted again
    // with it, unless the player has already given it a size of their own.
    void fitToReportedFrame() {
        if (framed) {
            return;
        }
        const std::optional<Borders> frame = reportedFrame(window);
        if (!frame) {
            return;
        }
        framed = true;
        if (windowPoints() == placed) {
            logPlace(fitToScreen(window, content, *frame), "in its frame shows", content);
            placed = windowPoints();
        }
    }
    void toggleFullScreen() override {
        if (beforeFullScreen) {
            leaveFullScreen();
        } else {
            enterFullScreen();
        }
    }
    void enterFullScreen() {
        const Windowed windowed{windowPlace(window), (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0,
                                fullScreenBy(window)};
        SDL_Rect screen{};
        switch (windowed.by) {
        case FullScreenBy::Nobody:
            logf(LogLevel::Warning,
                 "no full screen: the window manager cannot make a window cover the screen");
            return;
        case FullScreenBy::WindowManager:
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                logf(LogLevel::Warning, "cannot switch full screen: %s", SDL_GetError());
                return;
            }
            break;
        case FullScreenBy::Game:
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) {
                logf(LogLevel::Warning, "cannot switch full screen: %s", SDL_GetError());
                return;
            }
            placeWindow(window, screen);
            SDL_RaiseWindow(window);
            break;
        }
        beforeFullScreen = windowed;
        logf(LogLevel::Info, "full screen (window %dx%d at %d,%d before)", windowed.place.w, windowed.place.h,
             windowed.place.x, windowed.place.y);
    }
    void leaveFullScreen() {
        const Windowed windowed = *beforeFullScreen;
        beforeFullScreen.reset();
        if (windowed.by == FullScreenBy::Game) {
            placeWindow(window, windowed.place);
        } else if (SDL_SetWindowFullscreen(window, 0) != 0) {
            logf(LogLevel::Warning, "cannot leave full screen: %s", SDL_GetError());
        }
        // Full screen replaces the window manager's maximised state, which SDL does not give back.
        if (windowed.maximized) {
            SDL_MaximizeWindow(window);
        }
        logf(LogLevel::Info, "full screen left for the window %dx%d at %d,%d%s", windowed.place.w,
             windowed.place.h, windowed.place.x, windowed.place.y, windowed.maximized ? ", maximised" : "");
    }
};

// Headless views share the one EGL display of the process.
int& headlessDisplayUsers() {
    // Raised by openHeadlessSurface once the display is initialised and lowered by
    // releaseHeadlessDisplay, so the two must stay paired.
    static int users = 0;
    return users;
}

// The last headless view closes the display, which ends the driver's threads: they must not
// outlive the game into the exit.
void releaseHeadlessDisplay(EGLDisplay display) {
    // eglTerminate ends the display for all its users. With two views open, the first to close
    // brings the count to 1 and returns; the second brings it to 0 and goes on.
    if (--headlessDisplayUsers() > 0) {
        return;
    }
    // Has to come before eglTerminate, while the driver's libraries are still loaded.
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
    OffscreenTarget target; // only when there is no pbuffer

    ~HeadlessSurface() override {
        // Does nothing with a pbuffer, where fbo is 0; otherwise it needs the context, so it runs
        // before the context is let go.
        target.destroy();
        if (display != EGL_NO_DISPLAY) {
            // EGL delays destroying what is still current, so the context and pbuffer are released
            // first.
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
    // With the offscreen framebuffer pbuffer is EGL_NO_SURFACE, which works only where the driver
    // allows a context without a surface.
    void makeCurrent() override { eglMakeCurrent(display, pbuffer, pbuffer, context); }
    void swapBuffers() override {
        // Nothing is shown; make sure the frame is complete.
        glFlush();
    }
    Size size() const override { return {static_cast<float>(width), static_cast<float>(height)}; }
    unsigned framebuffer() const override { return target.fbo; }
    bool headless() const override { return true; }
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
    // The sizes are minimums. A surfaceType of 0 asks for no surface kind, so any config that
    // meets the rest will do.
    const EGLint wanted[] = {EGL_RED_SIZE,        attrs.red,          EGL_GREEN_SIZE,   attrs.green,
                             EGL_BLUE_SIZE,       attrs.blue,         EGL_ALPHA_SIZE,   attrs.alpha,
                             EGL_DEPTH_SIZE,      attrs.depth,        EGL_STENCIL_SIZE, attrs.stencil,
                             EGL_SAMPLES,         attrs.samples,      EGL_SURFACE_TYPE, surfaceType,
                             EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLint count = 0;
    // The call also succeeds when nothing matches, so the count is checked.
    return eglChooseConfig(display, wanted, config, 1, &count) && count > 0;
}

} // namespace

std::unique_ptr<GLView::Surface> openWindowSurface(const std::string& title, Size size,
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
    surface->content = size;
    surface->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       static_cast<int>(size.width), static_cast<int>(size.height),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                                           SDL_WINDOW_RESIZABLE);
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
    surface->attrs = attrs;
    SDL_SetWindowMinimumSize(surface->window, 96, 96);
    const SDL_Rect place = fitToScreen(surface->window, size, {kAssumedTitleBar, 0, 0, 0});
    SDL_ShowWindow(surface->window);
    surface->setVSync(true);
    surface->placed = surface->windowPoints();
    logPlace(place, "shows", size);
    surface->fitToReportedFrame();
    return surface;
}

std::unique_ptr<GLView::Surface> openHeadlessSurface(Size size, const GLContextAttrs& attrs) {
    auto surface = std::make_unique<HeadlessSurface>();
    surface->width = static_cast<int>(size.width);
    surface->height = static_cast<int>(size.height);
    surface->display = openHeadlessDisplay();
    EGLint major = 0, minor = 0;
    if (surface->display == EGL_NO_DISPLAY || !eglInitialize(surface->display, &major, &minor)) {
        logf(LogLevel::Error, "cannot open a headless EGL display (error 0x%04x)", eglGetError());
        // The destructor takes a set display as a counted one, so it is cleared here, where the
        // count has not been raised yet.
        surface->display = EGL_NO_DISPLAY;
        return nullptr;
    }
    ++headlessDisplayUsers();
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLConfig config = nullptr;
    // A config with pbuffer support comes first; the second try needs none and leads to the
    // offscreen framebuffer.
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
        // A failure leaves EGL_NO_SURFACE, the same as skipping this step, and the offscreen
        // target takes over below.
        surface->pbuffer = eglCreatePbufferSurface(surface->display, config, pbufferAttrs);
    }
    if (!eglMakeCurrent(surface->display, surface->pbuffer, surface->pbuffer, surface->context)) {
        logf(LogLevel::Error, "cannot make the headless context current (error 0x%04x)", eglGetError());
        return nullptr;
    }
    if (surface->pbuffer == EGL_NO_SURFACE &&
        !surface->target.create(surface->width, surface->height, attrs, GL_NEAREST)) {
        return nullptr;
    }
    return surface;
}

} // namespace bl
