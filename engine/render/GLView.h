#pragma once
// The drawing surface: an SDL window with an OpenGL ES 2 context, or a
// headless EGL context on Mesa. Both draw through the same Renderer.
// Creating a view makes it the current one when there is none yet.

#include "base/Math.h"
#include "base/Ref.h"
#include "platform/GLContextAttrs.h"
#include "render/Letterbox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bl {

class Renderer;

class GLView : public Ref {
  public:
    /// A resizable window with a GLES2 context in which the game draws at the given size, shown letterboxed
    /// (at start scaled down to fit the screen's usable area); null on failure.
    static GLView* createWindow(const std::string& title, Size size, const GLContextAttrs& attrs);
    /// A headless context of the given size (EGL surfaceless or pbuffer on Mesa); null on failure.
    /// It draws into a pbuffer, or into an offscreen framebuffer when the driver has no pbuffer or
    /// the environment sets BRISOLANE_HEADLESS_FBO=1.
    static GLView* createHeadless(Size size, const GLContextAttrs& attrs);
    /// A 768x1024 window with the default context attributes.
    static GLView* create(const std::string& name);

    /// The attributes the application asked for (see Application::initGLContextAttrs).
    static void setDefaultContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& defaultContextAttrs();

    /// The view the engine draws into, or null when none exists yet.
    static GLView* current();
    /// Makes a view current (retaining it; null releases the old one) and gives the director its size.
    static void setCurrent(GLView* view);

    ~GLView() override;

    /// Makes the view's GL context current on this thread.
    void makeCurrent();
    /// Shows the drawn frame in a window (a no-op headless).
    void swapBuffers();
    /// The size the game draws at, in pixels (a window shows it scaled to its own size).
    Size frameSize() const;
    /// Gives the drawing buffer a new pixel size where the surface can change it (a page's canvas); false
    /// for windows and headless views, which keep theirs.
    bool resizeFrame(Size pixels);
    /// True for a view without a window.
    bool isHeadless() const;
    /// The SDL window id (0 headless), so a host can route window events.
    uint32_t windowId() const;
    /// Waits for vertical sync on swap (windows only).
    void setVSync(bool on);
    /// Switches a window between full screen and its own size; the game stays letterboxed (windows only).
    void toggleFullScreen();
    /// The game pixel (origin bottom left) under a point of the window (origin top left, window points).
    ContentPoint pixelAtWindowPoint(Vec2 point) const;
    /// The window's size in window points (the frame size headless).
    Size windowSize() const;
    /// Reads a rectangle of the view's framebuffer as RGBA rows, top row first: game pixels headless,
    /// drawable pixels of a window, origin bottom left.
    std::vector<uint8_t> readPixels(const Rect& rect) const;
    /// True while the browser has taken the GL context away: nothing drawn shows, so hosts skip frames.
    bool contextLost() const;
    /// Makes every GL object again in the context given back (textures from their files or the pixels
    /// kept, programs compiled again, render targets blank); the surface calls it.
    void restoreContext();
    /// The whole frame at the size the game draws at, as RGBA rows, top row first, whatever the window: a
    /// window draws the director's frame again into a picture of its own for it. Empty on failure.
    std::vector<uint8_t> readFrame();
    /// The renderer drawing into this view.
    Renderer& renderer() { return *renderer_; }

    struct Surface;

  private:
    explicit GLView(std::unique_ptr<Surface> surface);
    /// Where the renderer sends frames: the surface's framebuffer, at its viewport.
    void targetSurface();
    std::vector<uint8_t> readRows(unsigned framebuffer, const Rect& rect) const;

    std::unique_ptr<Surface> surface_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace bl
