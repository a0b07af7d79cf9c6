#include "PageScreen.h"

#include "ArtSet.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "render/GLView.h"
#include "render/Renderer.h"

#include <algorithm>
#include <array>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <vector>

namespace host {

namespace {

constexpr const char* kCanvas = "#canvas";
// Bands of colour a side of the picture is handed to the page in, and how often (frames).
constexpr int kEdgeBands = 32;
constexpr int kFramesBetweenSamples = 30;

// The page's measurements: the safe viewport, the pixel ratio, a phone held sideways, and a number
// that changes with each new measurement.
struct Measured {
    Viewport viewport;
    bool turned = false;
    int generation = 0;
};

EM_JS(int, web_viewport, (double* out), {
    var m = Module.page && Module.page.viewport ? Module.page.viewport() : null;
    if (!m) {
        return 0;
    }
    var at = out >> 3;
    HEAPF64[at] = m.left;
    HEAPF64[at + 1] = m.top;
    HEAPF64[at + 2] = m.width;
    HEAPF64[at + 3] = m.height;
    HEAPF64[at + 4] = m.ratio;
    HEAPF64[at + 5] = m.turned ? 1 : 0;
    HEAPF64[at + 6] = m.generation;
    HEAPF64[at + 7] = m.phone ? 1 : 0;
    return 1;
});

EM_JS(void, web_place, (double left, double top, double width, double height, int layoutWidth), {
    if (Module.page && Module.page.place) {
        Module.page.place(left, top, width, height, layoutWidth);
    }
});

EM_JS(void, web_edges, (const unsigned char* rgb, int bands), {
    if (Module.page && Module.page.edges) {
        Module.page.edges(HEAPU8.slice(rgb, rgb + bands * 12), bands);
    }
});

// The scale of the art set the page fetched, once chosen (0 before).
double chosenArtScale = 0;

bool measure(Measured& measured) {
    std::array<double, 8> values{};
    if (!web_viewport(values.data())) {
        return false;
    }
    measured.viewport.safe = {values[0], values[1], values[2], values[3]};
    measured.viewport.pixelRatio = values[4];
    measured.viewport.phone = values[7] != 0;
    measured.viewport.artScale = chosenArtScale > 0 ? chosenArtScale : 1;
    measured.turned = values[5] != 0;
    measured.generation = static_cast<int>(values[6]);
    return true;
}

PixelSize pixels(bl::Size size) {
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

// The mean colour of each of `bands` runs of a line of RGBA pixels.
void bandColours(const std::vector<uint8_t>& line, int bands, unsigned char* out) {
    const size_t count = line.size() / 4;
    for (int band = 0; band < bands; ++band) {
        const size_t from = count * band / bands, to = std::max(from + 1, count * (band + 1) / bands);
        unsigned sums[3] = {0, 0, 0};
        for (size_t i = from; i < to && i < count; ++i) {
            for (int c = 0; c < 3; ++c) {
                sums[c] += line[i * 4 + c];
            }
        }
        for (int c = 0; c < 3; ++c) {
            out[band * 3 + c] = static_cast<unsigned char>(sums[c] / std::max<size_t>(1, to - from));
        }
    }
}

} // namespace

float PageScreen::artScale() {
    if (chosenArtScale == 0) {
        Measured measured;
        chosenArtScale = measure(measured) ? pageArtScale(measured.viewport) : 1;
    }
    return static_cast<float>(chosenArtScale);
}

bl::Size PageScreen::firstSurface() {
    artScale(); // the first buffer is capped by the set chosen
    Measured measured;
    if (!measure(measured)) {
        return bl::Director::kDefaultWinSize;
    }
    const PixelSize surface = surfaceFor(measured.viewport);
    emscripten_set_canvas_element_size(kCanvas, surface.width, surface.height);
    return {static_cast<float>(surface.width), static_cast<float>(surface.height)};
}

bl::Size PageScreen::layout() const {
    const bl::Scene* running = bl::Director::instance().runningScene();
    const bl::Size size = running ? running->contentSize() : bl::Size();
    return size.width > 0 && size.height > 0 ? size : bl::Director::instance().winSize();
}

bool PageScreen::follow() {
    Measured measured;
    if (!measure(measured)) {
        return false;
    }
    if (measured.generation == generation_ && pixels(layout()) == placedLayout_) {
        return measured.turned;
    }
    generation_ = measured.generation;
    place(measured.viewport, measured.turned);
    return measured.turned;
}

void PageScreen::place(const Viewport& viewport, bool turned) {
    bl::GLView* view = bl::GLView::current();
    placedLayout_ = pixels(layout());
    const Placement placed = placementFor(viewport, placedLayout_);
    web_place(placed.box.left, placed.box.top, placed.box.width, placed.box.height, placedLayout_.width);
    if (turned) {
        return; // the screen waits behind the page's card: no new shape, and no frame to fill a new buffer
    }
    const PixelSize surface = surfaceFor(viewport);
    bl::Director::instance().setWinSize(
        {static_cast<float>(surface.width), static_cast<float>(surface.height)});
    if (!(pixels(view->frameSize()) == placed.buffer)) {
        view->resizeFrame(
            {static_cast<float>(placed.buffer.width), static_cast<float>(placed.buffer.height)});
    }
    framesToSample_ = 0;
}

void PageScreen::sampleEdges() {
    if (!bl::Director::instance().isAnimating() || framesToSample_-- > 0) {
        return;
    }
    framesToSample_ = kFramesBetweenSamples;
    bl::GLView* view = bl::GLView::current();
    const bl::Size size = view->frameSize();
    // Left and right columns top to bottom, top and bottom rows left to right.
    const bl::Rect lines[] = {{0, 0, 1, size.height},
                              {size.width - 1, 0, 1, size.height},
                              {0, size.height - 1, size.width, 1},
                              {0, 0, size.width, 1}};
    std::array<unsigned char, kEdgeBands * 12> colours{};
    for (int side = 0; side < 4; ++side) {
        bandColours(view->readPixels(lines[side]), kEdgeBands, &colours[side * kEdgeBands * 3]);
    }
    web_edges(colours.data(), kEdgeBands);
}

} // namespace host
