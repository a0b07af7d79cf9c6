#pragma once
// A GL texture holding premultiplied RGBA pixels of any size.

#include "base/Math.h"
#include "base/Ref.h"

#include <cstdint>
#include <string>

namespace bl {

class Image;

class Texture2D : public Ref {
  public:
    /// Uploads a picture, premultiplying a copy when its alpha is straight. Null without a GL context.
    static Texture2D* createWithImage(const Image& image);
    /// The same with the picture's contentBounds() found beforehand (on another thread, say).
    static Texture2D* createWithImage(const Image& image, const Rect& contentRect);
    /// Uploads premultiplied RGBA pixels (rows top-down); null pixels only make room for drawing into
    /// (nothing is uploaded; the texels are undefined until drawn).
    static Texture2D* createWithPixels(int width, int height, const uint8_t* premultipliedRgba);

    ~Texture2D() override;

    /// The GL texture name.
    unsigned name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    /// Size in pixels.
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// Where the texels that draw anything lie (pixels, origin top left): outside it every texel is
    /// transparent. The whole texture unless it was made from a picture.
    const Rect& contentRect() const { return contentRect_; }
    /// True when every texel has full alpha (only known for textures made from a picture).
    bool isOpaque() const { return opaque_; }
    /// The file it was loaded from (empty for made textures).
    const std::string& path() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }
    /// True for the transparent stand-in of a missing or corrupt picture.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }

  private:
    Texture2D(unsigned name, int width, int height)
        : name_(name), width_(width), height_(height),
          contentRect_(0, 0, static_cast<float>(width), static_cast<float>(height)) {}

    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
    Rect contentRect_;
    bool opaque_ = false;
    std::string path_;
    bool placeholder_ = false;
};

} // namespace bl
