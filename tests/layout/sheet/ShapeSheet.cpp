// shape_sheet: plays the tour of every screen headless on one window shape and writes one contact
// sheet of its frames, each captioned, for reviewing the layout of that shape.
//   shape_sheet --size WxH --out FILE.png

#include "../Tour.h"
#include "base/AutoreleasePool.h"
#include "core/Node.h"
#include "platform/GLContextAttrs.h"
#include "render/GLView.h"
#include "render/Image.h"
#include "render/Label.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 5;
constexpr int kTileWidth = 240;
constexpr int kCaptionHeight = 30;
constexpr int kGap = 8;

// A picture: RGBA rows top to bottom.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// The frame scaled down to w x h by averaging the pixels each target pixel covers.
Picture shrink(const Picture& from, int w, int h) {
    Picture to{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        const int y0 = y * from.h / h, y1 = std::max(y0 + 1, (y + 1) * from.h / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * from.w / w, x1 = std::max(x0 + 1, (x + 1) * from.w / w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &from.rgba[(static_cast<size_t>(sy) * from.w + sx) * 4];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                }
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) {
                to.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum[c] / n);
            }
        }
    }
    return to;
}

void paste(Picture& onto, const Picture& piece, int left, int top) {
    for (int y = 0; y < piece.h; ++y) {
        std::memcpy(&onto.rgba[(static_cast<size_t>(top + y) * onto.w + left) * 4],
                    &piece.rgba[static_cast<size_t>(y) * piece.w * 4], static_cast<size_t>(piece.w) * 4);
    }
}

// The whole frame just drawn.
Picture readFrame(bl::GLView& view) {
    const bl::Size size = view.frameSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    return {w, h, view.readPixels({0, 0, size.width, size.height})};
}

// A caption in white on the sheet's dark ground, drawn by the engine's labels.
Picture caption(bl::GLView& view, const std::string& text) {
    bl::Node* root = bl::Node::create();
    bl::Label* label = bl::Label::createWithSystemFont(text, "Arial", 20);
    label->setAnchorPoint({0, 0});
    label->setPosition({4, 4});
    label->setTextColor({255, 255, 255, 255});
    root->addChild(label);
    view.renderer().drawFrame(root);
    Picture strip{
        kTileWidth, kCaptionHeight,
        view.readPixels({0, 0, static_cast<float>(kTileWidth), static_cast<float>(kCaptionHeight)})};
    bl::AutoreleasePool::instance().drain();
    return strip;
}

bool parseSize(const char* text, int& w, int& h) {
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

} // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0 && parseSize(argv[i + 1], w, h)) {
            continue;
        }
        if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
            continue;
        }
        w = 0;
        break;
    }
    if (w == 0 || out.empty()) {
        std::fprintf(stderr, "usage: shape_sheet --size WxH --out FILE.png\n");
        return 2;
    }
    const bl::Size size{static_cast<float>(w), static_cast<float>(h)};
    bl::GLView* view = bl::GLView::createHeadless(size, bl::GLContextAttrs{});
    if (view == nullptr) {
        std::fprintf(stderr, "shape_sheet: no headless GL\n");
        return 1;
    }
    bl::GLView::setCurrent(view);
    view->makeCurrent();

    shelltest::QuietHost host;
    shelltest::startHeadlessGame(host);
    bl::Log::setEcho(false);
    bl::Director::instance().setWinSize(size);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("brisolane-sheet-" + std::to_string(w) + "x" + std::to_string(h));
    std::filesystem::create_directories(scratch);
    bl::FileUtils::instance().setWritableFolder(scratch.string() + "/");

    const std::vector<tour::Stop> stops = tour::stops();
    const int tileHeight = kTileWidth * h / w;
    const int rows = (static_cast<int>(stops.size()) + kColumns - 1) / kColumns;
    Picture sheet{
        kColumns * (kTileWidth + kGap) + kGap, rows * (tileHeight + kCaptionHeight + kGap) + kGap, {}};
    sheet.rgba.assign(static_cast<size_t>(sheet.w) * sheet.h * 4, 0);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i + 3] = 255;
    }
    int failures = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        bl::Random::shared().seed(bl::Random::kDefaultSeed);
        look::reset();
        // Only the frame shown is drawn: a big window's frames are most of the time.
        bl::Director::instance().setFrameDrawer({});
        const bool reached = stops[i].reach();
        failures += reached ? 0 : 1;
        view->renderer().installFrameDrawer();
        shelltest::frame();
        const Picture frame = shrink(readFrame(*view), kTileWidth, tileHeight);
        const Picture label = caption(*view, stops[i].name + (reached ? "" : " (not reached)"));
        const int left = kGap + static_cast<int>(i % kColumns) * (kTileWidth + kGap);
        const int top = kGap + static_cast<int>(i / kColumns) * (tileHeight + kCaptionHeight + kGap);
        paste(sheet, label, left, top);
        paste(sheet, frame, left, top + kCaptionHeight);
    }
    shelltest::stopGame();
    std::filesystem::remove_all(scratch);

    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    const std::vector<uint8_t> png =
        bl::Image(sheet.w, sheet.h, std::move(sheet.rgba)).encode(bl::ImageFormat::Png, false);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file || png.empty()) {
        std::fprintf(stderr, "shape_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    if (failures > 0) {
        std::fprintf(stderr, "shape_sheet: %d stops of the tour were not reached on %dx%d\n", failures, w, h);
        return 1;
    }
    return 0;
}
