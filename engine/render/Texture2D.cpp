#include "render/Texture2D.h"

#include "base/Log.h"
#include "render/GLInternal.h"
#include "render/Image.h"

#include <optional>

namespace bl {

Texture2D* Texture2D::createWithImage(const Image& image) {
    return createWithImage(image, image.contentBounds());
}

Texture2D* Texture2D::createWithImage(const Image& image, const Rect& contentRect, const std::string& file) {
    Texture2D* texture = nullptr;
    // A picture of a file is read from it again after a lost context: no copy is kept.
    const bool keep = file.empty();
    if (image.premultiplied()) {
        texture = create(image.width(), image.height(), image.pixels().data(), keep);
    } else {
        Image copy = image;
        copy.premultiply();
        texture = create(copy.width(), copy.height(), copy.pixels().data(), keep);
    }
    if (texture) {
        texture->path_ = file;
        texture->contentRect_ = contentRect;
        // A picture with transparent edges is not opaque; only a whole one needs looking at.
        texture->opaque_ = contentRect == Rect(0, 0, static_cast<float>(image.width()),
                                               static_cast<float>(image.height())) &&
                           image.isOpaque();
    }
    return texture;
}

Texture2D* Texture2D::createWithPixels(int width, int height, const uint8_t* premultipliedRgba) {
    return create(width, height, premultipliedRgba, true);
}

Texture2D* Texture2D::create(int width, int height, const uint8_t* premultipliedRgba, bool keep) {
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Error, "cannot make a %dx%d texture", width, height);
        return nullptr;
    }
    if (!gl::contextAlive()) {
        logf(LogLevel::Error, "cannot make a texture without a GL context");
        return nullptr;
    }
    auto* texture = new Texture2D(upload(width, height, premultipliedRgba), width, height);
    if (keep && premultipliedRgba && gl::restorable()) {
        texture->kept_.assign(premultipliedRgba, premultipliedRgba + static_cast<size_t>(width) * height * 4);
    }
    return autoreleased(texture);
}

unsigned Texture2D::upload(int width, int height, const uint8_t* premultipliedRgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    // Non-power-of-two sizes need clamping and no mipmaps in GL ES 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
    gl::checkErrors("texture upload");
    return name;
}

void Texture2D::restoreGL() {
    std::optional<Image> image;
    if (!path_.empty() && !placeholder_) {
        image = Image::load(path_);
        if (image && (image->width() != width_ || image->height() != height_)) {
            logf(LogLevel::Error, "texture %s: the file is %dx%d now, not %dx%d", path_.c_str(),
                 image->width(), image->height(), width_, height_);
            image.reset();
        }
        if (image) {
            image->premultiply();
        } else {
            // Transparent rather than undefined texels (Image::load said why).
            image =
                Image(width_, height_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4), true);
        }
    }
    const uint8_t* pixels = image ? image->pixels().data() : kept_.empty() ? nullptr : kept_.data();
    name_ = upload(width_, height_, pixels);
}

void Texture2D::setScale(float scale) {
    if (scale > 0) {
        scale_ = scale;
    }
}

Texture2D::~Texture2D() {
    // Once the context is gone its textures are gone too, and there is nothing left to delete.
    if (gl::contextAlive()) {
        glDeleteTextures(1, &name_);
    }
}

} // namespace bl
