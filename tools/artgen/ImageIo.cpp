/*
 * Turns a finished picture into PNG or JPEG bytes held in memory, with no file involved. Both
 * encoders read the pixels as packed RGBA rows, release their library objects on success and on a
 * reported encoding error, and throw std::runtime_error when the library fails.
 */
#include "ImageIo.h"

#include <png.h>
#include <stdexcept>
#include <turbojpeg.h>

namespace artgen {

static void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// An empty flush is still needed, because given null libpng installs its own, which treats the io
// pointer as a FILE*.
static void flushPng(png_structp) {}

Bytes encodePng(const Image& image, int level) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to here, so a failure in a later call also lands in
    // this cleanup.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rgba.data() + static_cast<size_t>(y) * image.width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeJpeg(const Image& image, int quality) {
    tjhandle handle = tjInitCompress();
    if (!handle) {
        throw std::runtime_error("JPEG encoder unavailable");
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Pitch 0 means tightly packed rows, and the null buffer lets the library allocate the output
    // that tjFree releases.
    const int rc = tjCompress2(handle, image.rgba.data(), image.width, 0, image.height, TJPF_RGBA, &jpeg,
                               &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    Bytes out;
    if (rc == 0) {
        out.assign(jpeg, jpeg + size);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    if (rc != 0) {
        throw std::runtime_error("JPEG encoding failed");
    }
    return out;
}

} // namespace artgen
