#pragma once
// Decoded pictures in memory (8-bit RGBA, rows top-down), their PNG and JPEG
// codecs, and a WebP decoder.

#include "base/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bl {

enum class ImageFormat { Png, Jpeg };

class Image {
  public:
    /// Longest side a picture may claim: twice the largest atlas page the art packer makes (4096), so an
    /// art set at twice today's resolution still loads. A larger claim is a corrupt or hostile header and
    /// is refused before anything is allocated for it.
    static constexpr int kMaxSide = 8192;

    Image() = default;
    /// A picture of the given size; `rgba` holds width * height * 4 bytes.
    Image(int width, int height, std::vector<uint8_t> rgba, bool premultiplied = false);

    /// Decodes PNG, JPEG or WebP bytes (told apart by their signature, whatever the file's name); on failure
    /// returns nothing and sets `error`. A picture larger than kMaxSide a side, or larger than its bytes can
    /// hold, is refused unread. A picture decoded from damaged data (a JPEG cut short) sets `warning` to say
    /// so.
    static std::optional<Image> decode(const uint8_t* bytes, size_t size, std::string* error = nullptr,
                                       std::string* warning = nullptr);
    /// Reads a file found through FileUtils and decodes it; logs a clear error on failure and a warning
    /// for damaged data.
    static std::optional<Image> load(const std::string& filename);

    /// Encodes as PNG (with or without alpha) or JPEG (alpha dropped); empty on failure.
    std::vector<uint8_t> encode(ImageFormat format, bool withAlpha, int jpegQuality = 90) const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA bytes, rows top-down.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    /// True when colour channels are already multiplied by alpha.
    bool premultiplied() const { return premultiplied_; }

    /// Multiplies colour by alpha (no-op when already done).
    void premultiply();
    /// Divides colour by alpha (no-op when straight).
    void unpremultiply();
    /// Reverses the order of rows (GL reads bottom-up).
    void flipVertically();
    /// The smallest rectangle (pixels, origin top left) outside which every pixel is fully transparent
    /// (alpha 0; premultiplied, colour 0 too), so drawing it changes nothing; empty when all are.
    Rect contentBounds() const;
    /// True when every pixel has full alpha.
    bool isOpaque() const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool premultiplied_ = false;
};

} // namespace bl
