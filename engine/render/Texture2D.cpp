/*
 * Makes GL textures from pictures or raw pixels, so that what reaches GL from a picture is
 * premultiplied. Both picture overloads end in createWithPixels, which does the GL work, and then
 * note which part of the texture draws anything and whether it is opaque, for the drawing code to
 * use.
 */
#include "render/Texture2D.h"

#include "base/Log.h"
#include "render/GLInternal.h"
#include "render/Image.h"

namespace bl {

Texture2D* Texture2D::createWithImage(const Image& image) {
    return createWithImage(image, image.contentBounds());
}

Texture2D* Texture2D::createWithImage(const Image& image, const Rect& contentRect) {
    Texture2D* texture = nullptr;
    if (image.premultiplied()) {
        texture = createWithPixels(image.width(), image.height(), image.pixels().data());
    } else {
        // The caller's picture is const and stays as it is; only this copy is changed.
        Image copy = image;
        copy.premultiply();
        texture = createWithPixels(copy.width(), copy.height(), copy.pixels().data());
    }
    if (texture) {
        // Until here the texture counts as wholly filled and not opaque, the cautious values that
        // textures made from raw pixels keep.
        texture->contentRect_ = contentRect;
        // A picture with transparent edges is not opaque; only a whole one needs looking at.
        texture->opaque_ = contentRect == Rect(0, 0, static_cast<float>(image.width()),
                                               static_cast<float>(image.height())) &&
                           image.isOpaque();
    }
    return texture;
}

Texture2D* Texture2D::createWithPixels(int width, int height, const uint8_t* premultipliedRgba) {
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Error, "cannot make a %dx%d texture", width, height);
        return nullptr;
    }
    if (!gl::contextAlive()) {
        logf(LogLevel::Error, "cannot make a texture without a GL context");
        return nullptr;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    // Binding happens on unit 0, the same unit the renderer binds to before each draw.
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
    return autoreleased(new Texture2D(name, width, height));
}

Texture2D::~Texture2D() {
    // Once the context is gone its textures are gone too, and there is nothing left to delete.
    if (gl::contextAlive()) {
        glDeleteTextures(1, &name_);
    }
}

} // namespace bl
