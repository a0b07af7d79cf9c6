#pragma once
// Private to the engine's render sources: what a GLView draws on. The desktop
// build makes SDL windows and headless EGL contexts; the browser build draws
// on the page's canvas through WebGL.

#include "render/GLView.h"

#include <memory>
#include <string>

namespace bl {

struct GLView::Surface {
    virtual ~Surface() = default;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual Size size() const = 0;
    virtual unsigned framebuffer() const { return 0; }
    /// Where the frame shows in the framebuffer, in its pixels.
    virtual Rect viewport() const { return {0, 0, size().width, size().height}; }
    /// True when framebuffer() shows the frame at the window's size rather than its own.
    virtual bool showsScaled() const { return false; }
    /// Where such a surface draws a picture of the frame at its own size (0 when it cannot be made).
    virtual unsigned pictureFramebuffer() { return 0; }
    virtual bool headless() const = 0;
    virtual uint32_t windowId() const { return 0; }
    virtual void setVSync(bool) {}
    virtual Size windowPoints() const { return size(); }
    virtual void toggleFullScreen() {}
    virtual bool contextLost() const { return false; }
    virtual bool resize(Size) { return false; }
};

/// A window in which the game draws at the given size, straight into it and letterboxed, its context made
/// current; null (with a log line) on failure.
std::unique_ptr<GLView::Surface> openWindowSurface(const std::string& title, Size size,
                                                   const GLContextAttrs& attrs);
/// A context with no window, of exactly the given size, made current; null (with a log line) on failure.
std::unique_ptr<GLView::Surface> openHeadlessSurface(Size size, const GLContextAttrs& attrs);

} // namespace bl
