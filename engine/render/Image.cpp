#include "render/Image.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <png.h>
#include <turbojpeg.h>

namespace bl {

namespace {

// Larger pictures are refused rather than allocated from a corrupt header.
constexpr int kMaxSide = 16384;

void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

bool isPng(const uint8_t* bytes, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= 8 && std::memcmp(bytes, signature, 8) == 0;
}

bool isJpeg(const uint8_t* bytes, size_t size) {
    return size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8;
}

struct TjHandle {
    tjhandle handle;
    explicit TjHandle(tjhandle h) : handle(h) {}
    ~TjHandle() {
        if (handle) {
            tjDestroy(handle);
        }
    }
};

std::optional<Image> decodePng(const uint8_t* bytes, size_t size, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) {
        setError(error, std::string("bad PNG: ") + png.message);
        return std::nullopt;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        setError(error, "bad PNG: unsupported size");
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        setError(error, std::string("bad PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return Image(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels));
}

std::optional<Image> decodeJpeg(const uint8_t* bytes, size_t size, std::string* error) {
    TjHandle tj(tjInitDecompress());
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (!tj.handle || tjDecompressHeader3(tj.handle, bytes, static_cast<unsigned long>(size), &width, &height,
                                          &subsamp, &colorspace) != 0) {
        setError(error, std::string("bad JPEG: ") + tjGetErrorStr2(tj.handle));
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        setError(error, "bad JPEG: unsupported size");
        return std::nullopt;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (tjDecompress2(tj.handle, bytes, static_cast<unsigned long>(size), pixels.data(), width, 0, height,
                      TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0 &&
        tjGetErrorCode(tj.handle) == TJERR_FATAL) {
        setError(error, std::string("bad JPEG: ") + tjGetErrorStr2(tj.handle));
        return std::nullopt;
    }
    // JPEG has no alpha: opaque, so straight and premultiplied agree.
    return Image(width, height, std::move(pixels), true);
}

std::vector<uint8_t> encodePng(const Image& image, bool withAlpha) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgb;
    const uint8_t* source = image.pixels().data();
    if (!withAlpha) {
        png.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<size_t>(image.width()) * image.height() * 3);
        for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
            std::memcpy(&rgb[i * 3], &image.pixels()[i * 4], 3);
        }
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, source, 0, nullptr)) {
        logf(LogLevel::Error, "PNG encoding failed: %s", png.message);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, source, 0, nullptr)) {
        logf(LogLevel::Error, "PNG encoding failed: %s", png.message);
        return {};
    }
    out.resize(size);
    return out;
}

std::vector<uint8_t> encodeJpeg(const Image& image, int quality) {
    TjHandle tj(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (!tj.handle || tjCompress2(tj.handle, image.pixels().data(), image.width(), 0, image.height(),
                                  TJPF_RGBA, &jpeg, &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT) != 0) {
        logf(LogLevel::Error, "JPEG encoding failed: %s", tjGetErrorStr2(tj.handle));
        tjFree(jpeg);
        return {};
    }
    std::vector<uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    return out;
}

} // namespace

Image::Image(int width, int height, std::vector<uint8_t> rgba, bool premultiplied)
    : width_(width), height_(height), pixels_(std::move(rgba)), premultiplied_(premultiplied) {}

std::optional<Image> Image::decode(const uint8_t* bytes, size_t size, std::string* error) {
    if (isPng(bytes, size)) {
        return decodePng(bytes, size, error);
    }
    if (isJpeg(bytes, size)) {
        return decodeJpeg(bytes, size, error);
    }
    setError(error, "neither PNG nor JPEG");
    return std::nullopt;
}

std::optional<Image> Image::load(const std::string& filename) {
    std::optional<std::vector<uint8_t>> bytes = FileUtils::instance().readData(filename);
    if (!bytes) {
        logf(LogLevel::Error, "cannot load %s: file not found", filename.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<Image> image = decode(bytes->data(), bytes->size(), &error);
    if (!image) {
        logf(LogLevel::Error, "cannot load %s: %s", filename.c_str(), error.c_str());
    }
    return image;
}

std::vector<uint8_t> Image::encode(ImageFormat format, bool withAlpha, int jpegQuality) const {
    if (width_ <= 0 || height_ <= 0) {
        return {};
    }
    return format == ImageFormat::Png ? encodePng(*this, withAlpha) : encodeJpeg(*this, jpegQuality);
}

void Image::premultiply() {
    if (premultiplied_) {
        return;
    }
    // Whole pixels as 32-bit words: byte by byte, every store may alias the buffer and the loop
    // runs several times slower (it decides how long a large atlas takes to load).
    constexpr bool little = std::endian::native == std::endian::little;
    constexpr unsigned r = little ? 0 : 24, g = little ? 8 : 16, b = little ? 16 : 8, a = little ? 24 : 0;
    uint8_t* pixel = pixels_.data();
    const size_t count = pixels_.size() / 4;
    for (size_t i = 0; i < count; ++i, pixel += 4) {
        uint32_t word;
        std::memcpy(&word, pixel, 4);
        const uint32_t alpha = (word >> a) & 0xff;
        auto scaled = [&](unsigned shift) {
            return ((((word >> shift) & 0xff) * alpha + 127) / 255) << shift;
        };
        word = scaled(r) | scaled(g) | scaled(b) | (alpha << a);
        std::memcpy(pixel, &word, 4);
    }
    premultiplied_ = true;
}

void Image::unpremultiply() {
    if (!premultiplied_) {
        return;
    }
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        for (size_t c = 0; c < 3 && a > 0; ++c) {
            unsigned v = (pixels_[i + c] * 255u + a / 2) / a;
            pixels_[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    premultiplied_ = false;
}

void Image::flipVertically() {
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + top * stride;
        uint8_t* b = pixels_.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace bl
