#pragma once
// Private to the engine's render sources: a system font at a pixel size that
// measures and draws lines of text. The desktop finds fonts through fontconfig
// and draws with SDL_ttf; the browser build draws with the page's canvas text.

#include <cstdint>
#include <string>
#include <vector>

namespace bl {

class FontFace {
  public:
    /// The font file for a family name ("Arial" finds a metric-compatible font), cached; "" when none.
    static std::string fileFor(const std::string& family);
    /// The font of that file at a pixel size, kept for the whole run; null when it cannot be opened.
    static const FontFace* open(const std::string& file, int size);

    /// Distance from one line's top to the next, in pixels.
    int lineSkip() const;
    /// Width of a line of text in pixels.
    int width(const std::string& text) const;
    /// Draws a line as white coverage into premultiplied RGBA pixels (width x height) at left, top.
    void drawLine(const std::string& text, std::vector<uint8_t>& pixels, int width, int height, int left,
                  int top) const;

  private:
    FontFace(std::string file, int size, void* handle)
        : file_(std::move(file)), size_(size), handle_(handle) {}

    std::string file_;
    int size_;
    [[maybe_unused]] void* handle_; // the library's font, where it has one (not in the browser)
};

} // namespace bl
