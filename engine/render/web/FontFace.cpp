#include "render/FontFace.h"

#include "base/Log.h"

#include <algorithm>
#include <emscripten.h>
#include <map>
#include <utility>

namespace bl {

namespace {

// The canvas text of the page: one hidden 2D canvas measures and draws every line.
EM_JS(int, bl_font_width, (const char* family, int size, const char* text), {
    var c = Module.blTextCanvas || (Module.blTextCanvas = document.createElement('canvas'));
    var g = c.getContext('2d');
    g.font = size + 'px ' + UTF8ToString(family);
    return Math.ceil(g.measureText(UTF8ToString(text)).width);
});

// Draws text in white at the top left of a width x height box and writes its coverage to out.
EM_JS(void, bl_font_draw,
      (const char* family, int size, const char* text, int width, int height, uint8_t* out), {
          var c = Module.blTextCanvas || (Module.blTextCanvas = document.createElement('canvas'));
          c.width = width;
          c.height = height;
          var g = c.getContext('2d', {willReadFrequently : true});
          g.clearRect(0, 0, width, height);
          g.font = size + 'px ' + UTF8ToString(family);
          g.fillStyle = '#fff';
          g.textBaseline = 'alphabetic';
          // Arial's ascent is 0.905 of its size.
          g.fillText(UTF8ToString(text), 0, Math.round(size * 0.905));
          var pixels = g.getImageData(0, 0, width, height).data;
          for (var i = 0; i < width * height; i++) {
              HEAPU8[out + i] = pixels[i * 4 + 3];
          }
      });

// Arial's line skip is 1.149 of its size.
constexpr double kLineSkip = 1.149;

} // namespace

// The browser picks the font for a CSS family name itself; a metric-compatible one stands in for Arial.
std::string FontFace::fileFor(const std::string& family) {
    return "'" + family + "', 'Liberation Sans', sans-serif";
}

const FontFace* FontFace::open(const std::string& file, int size) {
    static auto& fonts = *new std::map<std::pair<std::string, int>, FontFace*>;
    auto key = std::make_pair(file, size);
    if (auto it = fonts.find(key); it != fonts.end()) {
        return it->second;
    }
    auto* face = new FontFace(file, size, nullptr);
    fonts[key] = face;
    return face;
}

int FontFace::lineSkip() const {
    return static_cast<int>(size_ * kLineSkip + 0.5);
}

int FontFace::width(const std::string& text) const {
    return bl_font_width(file_.c_str(), size_, text.c_str());
}

void FontFace::drawLine(const std::string& text, std::vector<uint8_t>& pixels, int width, int height,
                        int left, int top) const {
    const int lineWidth = this->width(text);
    const int lineHeight = lineSkip();
    if (lineWidth <= 0 || lineHeight <= 0) {
        return;
    }
    std::vector<uint8_t> cover(static_cast<size_t>(lineWidth) * lineHeight);
    bl_font_draw(file_.c_str(), size_, text.c_str(), lineWidth, lineHeight, cover.data());
    for (int y = 0; y < lineHeight; ++y) {
        const int ty = top + y;
        for (int x = 0; ty >= 0 && ty < height && x < lineWidth; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= width) {
                continue;
            }
            uint8_t* out = &pixels[(static_cast<size_t>(ty) * width + tx) * 4];
            const uint8_t a = std::max(out[3], cover[static_cast<size_t>(y) * lineWidth + x]);
            out[0] = out[1] = out[2] = out[3] = a;
        }
    }
}

} // namespace bl
