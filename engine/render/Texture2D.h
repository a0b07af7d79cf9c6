#pragma once
// A GL texture holding premultiplied RGBA pixels of any size. A texture of scale k holds k pixels per
// design point: it is drawn at 1/k of its pixel size, so its content size is in design points.

#include "base/Math.h"
#include "base/Ref.h"
#include "render/GLRestorable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bl {

class Image;

class Texture2D : public Ref, private GLRestorable {
  public:
    /// Uploads a picture, premultiplying a copy when its alpha is straight. Null without a GL context.
    static Texture2D* createWithImage(const Image& image);
    /// The same with the picture's contentBounds() found beforehand (on another thread, say), and the
    /// file it was read from, if any (where the context can be lost, the texture is read again from it;
    /// without one it keeps a copy of the pixels).
    static Texture2D* createWithImage(const Image& image, const Rect& contentRect,
                                      const std::string& file = {});
    /// Uploads premultiplied RGBA pixels (rows top-down); null pixels only make room for drawing into
    /// (nothing is uploaded; the texels are undefined until drawn).
    static Texture2D* createWithPixels(int width, int height, const uint8_t* premultipliedRgba);

    ~Texture2D() override;

    /// The GL texture name.
    unsigned name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    /// Size in design points: the pixels over the scale.
    Size contentSize() const {
        return {static_cast<float>(width_) / scale_, static_cast<float>(height_) / scale_};
    }
    /// Pixels per design point (1 unless set).
    float scale() const { return scale_; }
    /// Sets the pixels per design point (a positive number; others are ignored).
    void setScale(float scale);
    /// Where the texels that draw anything lie (design points, origin top left): outside it every texel
    /// is transparent. The whole texture unless it was made from a picture.
    Rect contentRect() const { return contentRect_ * (1 / scale_); }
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
        : GLRestorable(Kind::Texture), name_(name), width_(width), height_(height),
          contentRect_(0, 0, static_cast<float>(width), static_cast<float>(height)) {}
    /// createWithPixels, keeping a copy of the pixels when asked and the context can be lost.
    static Texture2D* create(int width, int height, const uint8_t* premultipliedRgba, bool keep);
    /// Uploads premultiplied pixels (or makes room) into a new GL texture; its name.
    static unsigned upload(int width, int height, const uint8_t* premultipliedRgba);
    /// Its pixels again: from its file, from the copy kept, or room only (a render target's).
    void restoreGL() override;

    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
    Rect contentRect_;
    float scale_ = 1;
    bool opaque_ = false;
    std::string path_;
    bool placeholder_ = false;
    std::vector<uint8_t> kept_; // pixels to upload again after a lost context (made textures only)
};

} // namespace bl
