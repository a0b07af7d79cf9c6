#include "render/GLSurface.h"

#include "base/Log.h"
#include "render/GLInternal.h"

#include <emscripten/html5.h>

namespace bl {

namespace {

// The page's element the game draws on.
constexpr const char* kCanvas = "#canvas";

// A WebGL 1 context on the page's canvas. The page's host resizes the drawing buffer when the canvas's box
// on the page changes; the page scales the canvas to that box.
struct CanvasSurface : GLView::Surface {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int width = 0, height = 0;
    bool offscreen = false;
    bool lost = false;

    ~CanvasSurface() override {
        emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, nullptr);
        if (context) {
            emscripten_webgl_destroy_context(context);
        }
    }
    bool contextLost() const override { return lost; }
    void listenForLoss();
    void makeCurrent() override { emscripten_webgl_make_context_current(context); }
    // The browser shows the frame when the frame's callback returns.
    void swapBuffers() override {}
    Size size() const override { return {static_cast<float>(width), static_cast<float>(height)}; }
    bool resize(Size pixels) override {
        width = static_cast<int>(pixels.width);
        height = static_cast<int>(pixels.height);
        return emscripten_set_canvas_element_size(kCanvas, width, height) == EMSCRIPTEN_RESULT_SUCCESS;
    }
    bool headless() const override { return offscreen; }
};

// The browser may take the context away and give a blank one back: the view makes its objects again.
void CanvasSurface::listenForLoss() {
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, [](int, const void*, void* surface) {
        static_cast<CanvasSurface*>(surface)->lost = true;
        logf(LogLevel::Warning, "the WebGL context is lost: the game waits for it to come back");
        return EM_TRUE; // the browser gives a context back only when this is refused
    });
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE,
                                                 [](int, const void*, void* surface) {
                                                     static_cast<CanvasSurface*>(surface)->lost = false;
                                                     if (GLView* view = GLView::current()) {
                                                         view->restoreContext();
                                                     }
                                                     return EM_TRUE;
                                                 });
}

std::unique_ptr<GLView::Surface> openCanvas(Size size, const GLContextAttrs& attrs, bool keepCanvasSize) {
    auto surface = std::make_unique<CanvasSurface>();
    if (keepCanvasSize) {
        emscripten_get_canvas_element_size(kCanvas, &surface->width, &surface->height);
    }
    if (surface->width <= 0 || surface->height <= 0) {
        surface->width = static_cast<int>(size.width);
        surface->height = static_cast<int>(size.height);
        emscripten_set_canvas_element_size(kCanvas, surface->width, surface->height);
    }
    EmscriptenWebGLContextAttributes wanted;
    emscripten_webgl_init_context_attributes(&wanted);
    wanted.alpha = false; // the page behind must not show through the frame
    wanted.depth = attrs.depth > 0;
    wanted.stencil = attrs.stencil > 0;
    wanted.antialias = attrs.samples > 0;
    wanted.premultipliedAlpha = true;
    wanted.majorVersion = 1;
    surface->context = emscripten_webgl_create_context(kCanvas, &wanted);
    if (surface->context <= 0) {
        logf(LogLevel::Error, "cannot create a WebGL context on %s (error %d)", kCanvas,
             static_cast<int>(surface->context));
        surface->context = 0;
        return nullptr;
    }
    // Before the view makes anything: every GL object keeps what it needs to be made again.
    gl::setRestorable(true);
    surface->listenForLoss();
    surface->makeCurrent();
    return surface;
}

} // namespace

std::unique_ptr<GLView::Surface> openWindowSurface(const std::string&, Size size,
                                                   const GLContextAttrs& attrs) {
    return openCanvas(size, attrs, true);
}

std::unique_ptr<GLView::Surface> openHeadlessSurface(Size size, const GLContextAttrs& attrs) {
    auto surface = openCanvas(size, attrs, false);
    if (surface) {
        static_cast<CanvasSurface*>(surface.get())->offscreen = true;
    }
    return surface;
}

} // namespace bl
