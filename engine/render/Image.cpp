#include "render/Image.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <png.h>
#include <turbojpeg.h>
#include <webp/decode.h>

namespace bl {

namespace {

// A null `error` means the caller does not want the text.
void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

bool isPng(const uint8_t* bytes, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first, so a buffer shorter than the signature is never read.
    return size >= 8 && std::memcmp(bytes, signature, 8) == 0;
}

bool isJpeg(const uint8_t* bytes, size_t size) {
    return size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8;
}

bool isWebp(const uint8_t* bytes, size_t size) {
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0;
}

// Deflate spends at least two bits on a run of 258 bytes, so no PNG's rows unpack to more than this many
// times the file's size.
constexpr uint64_t kDeflateMaxRatio = 1032;

// Why a picture claiming that size cannot come from `size` bytes that must be at least `needed` to hold
// it, or "" when it can. Checked before anything is allocated for the picture.
std::string refusedSize(int64_t width, int64_t height, uint64_t needed, size_t size) {
    const std::string claim = "claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) {
        return claim;
    }
    if (width > Image::kMaxSide || height > Image::kMaxSide) {
        return claim + ", more than the " + std::to_string(Image::kMaxSide) + " a side any picture needs";
    }
    if (needed > size) {
        return claim + ", more than its " + std::to_string(size) + " bytes can hold";
    }
    return {};
}

// The fewest bytes a PNG of that size can be, from its header (bit depth at byte 24, colour type at 25).
uint64_t pngMinimumBytes(const uint8_t* bytes, uint32_t width, uint32_t height) {
    static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
    const uint64_t bitsPerPixel = uint64_t(bytes[24]) * kChannels[std::min<uint8_t>(bytes[25], 6)];
    const uint64_t rowBytes = 1 + (width * bitsPerPixel + 7) / 8; // with its filter byte
    return (height * rowBytes + kDeflateMaxRatio - 1) / kDeflateMaxRatio;
}

// The fewest bytes a JPEG of that size can be: Huffman coding spends at least a bit on every 8x8 block
// (arithmetic coding can spend less, and is held to the same: no picture here is coded that way).
uint64_t jpegMinimumBytes(int width, int height) {
    const uint64_t blocks = uint64_t(width + 7) / 8 * (uint64_t(height + 7) / 8);
    return (blocks + 7) / 8;
}

// True when the JPEG data ends with its end-of-image marker.
bool endsWithEoi(const uint8_t* bytes, size_t size) {
    return size >= 2 && bytes[size - 2] == 0xff && bytes[size - 1] == 0xd9;
}

// Owns a TurboJPEG handle, so every early return in the JPEG functions releases it. A failed init
// leaves it null, which the callers test before use.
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
    // The header is whole once libpng has read it: the signature, then IHDR.
    const std::string refused =
        refusedSize(png.width, png.height, pngMinimumBytes(bytes, png.width, png.height), size);
    if (!refused.empty()) {
        png_image_free(&png);
        setError(error, "bad PNG: " + refused);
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

std::optional<Image> decodeJpeg(const uint8_t* bytes, size_t size, std::string* error, std::string* warning) {
    TjHandle tj(tjInitDecompress());
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (!tj.handle || tjDecompressHeader3(tj.handle, bytes, static_cast<unsigned long>(size), &width, &height,
                                          &subsamp, &colorspace) != 0) {
        setError(error, std::string("bad JPEG: ") + tjGetErrorStr2(tj.handle));
        return std::nullopt;
    }
    if (const std::string refused = refusedSize(width, height, jpegMinimumBytes(width, height), size);
        !refused.empty()) {
        setError(error, "bad JPEG: " + refused);
        return std::nullopt;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (tjDecompress2(tj.handle, bytes, static_cast<unsigned long>(size), pixels.data(), width, 0, height,
                      TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0) {
        if (tjGetErrorCode(tj.handle) == TJERR_FATAL) {
            setError(error, std::string("bad JPEG: ") + tjGetErrorStr2(tj.handle));
            return std::nullopt;
        }
        // What the data lacks is left blank; the picture still shows.
        setError(warning, std::string(endsWithEoi(bytes, size) ? "damaged JPEG: " : "JPEG cut short: ") +
                              tjGetErrorStr2(tj.handle));
    }
    // JPEG has no alpha: opaque, so straight and premultiplied agree.
    return Image(width, height, std::move(pixels), true);
}

// WebP (the web build's pictures, lossless). Its prefix codes may spend no bits at all on a run, so no
// size follows from its bytes: only the side limit holds.
std::optional<Image> decodeWebp(const uint8_t* bytes, size_t size, std::string* error) {
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes, size, &width, &height)) {
        setError(error, "bad WebP: unreadable header");
        return std::nullopt;
    }
    if (const std::string refused = refusedSize(width, height, 0, size); !refused.empty()) {
        setError(error, "bad WebP: " + refused);
        return std::nullopt;
    }
    const int stride = width * 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
    if (!WebPDecodeRGBAInto(bytes, size, pixels.data(), pixels.size(), stride)) {
        setError(error, "bad WebP: damaged data");
        return std::nullopt;
    }
    return Image(width, height, std::move(pixels));
}

// Returns the encoded bytes, or an empty vector after logging. Without alpha the pixels are first
// repacked to three bytes each, as the simplified libpng API takes its input layout from `format`.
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
            // Copies R, G and B and skips alpha: pixel 2 goes from byte 8 of the source to byte 6
            // of the result.
            std::memcpy(&rgb[i * 3], &image.pixels()[i * 4], 3);
        }
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the encoded size; the second call does the writing
    // into a buffer of that size.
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
    // Null with size 0 lets TurboJPEG allocate the output itself, so it must be released with
    // tjFree, on the failure path too.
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

// Picture bytes of one pixel as a word whose masked bits tell whether the pixel draws anything.
uint32_t pixelWord(const uint8_t* pixel) {
    uint32_t word;
    // memcpy rather than a pointer cast keeps the read valid for any alignment. The bytes land in
    // native order, so alpha is the top byte on a little-endian machine and the lowest on a
    // big-endian one.
    std::memcpy(&word, pixel, 4);
    return word;
}

// True when any of `count` pixels has a masked bit set. A chunk at a time, without an early exit
// inside it, so the compiler can vectorise the test.
bool anyContent(const uint8_t* pixels, int count, uint32_t mask) {
    // 100 pixels make one full chunk of 64 and a tail of 36, which the last loop handles. A count
    // of 0 gives false.
    constexpr int kChunk = 64;
    int i = 0;
    for (; i + kChunk <= count; i += kChunk) {
        uint32_t bits = 0;
        for (int k = 0; k < kChunk; ++k) {
            bits |= pixelWord(pixels + (i + k) * 4);
        }
        if (bits & mask) {
            return true;
        }
    }
    uint32_t bits = 0;
    for (; i < count; ++i) {
        bits |= pixelWord(pixels + i * 4);
    }
    return (bits & mask) != 0;
}

// Smaller than the chunk in anyContent(), so these scans use its tail loop, and after a hit at
// most 16 pixels are looked at again one by one.
constexpr int kScanChunk = 16;

// The first pixel with content in [from, to) of a row, or `to` when there is none.
int firstContent(const uint8_t* row, int from, int to, uint32_t mask) {
    for (int x = from; x < to; x += kScanChunk) {
        const int n = std::min(kScanChunk, to - x);
        if (anyContent(row + x * 4, n, mask)) {
            // Needs no upper bound: anyContent() has just found a hit among these `n` pixels. For
            // [0, 40) the chunks are 0-15, 16-31 and 32-39.
            for (int i = x;; ++i) {
                if (pixelWord(row + i * 4) & mask) {
                    return i;
                }
            }
        }
    }
    return to;
}

// The last pixel with content in [from, to) of a row, or `from - 1` when there is none.
int lastContent(const uint8_t* row, int from, int to, uint32_t mask) {
    // Mirrors firstContent() from the right end: for [0, 40) the chunks are 24-39, 8-23 and 0-7.
    // The inner loop again stops at the hit already known to be there.
    for (int x = to; x > from; x -= kScanChunk) {
        const int n = std::min(kScanChunk, x - from);
        if (anyContent(row + (x - n) * 4, n, mask)) {
            for (int i = x - 1;; --i) {
                if (pixelWord(row + i * 4) & mask) {
                    return i;
                }
            }
        }
    }
    return from - 1;
}

} // namespace

// Takes over the buffer. Rows are expected top to bottom as stored, packed at width * 4 bytes
// each, which is how the other methods index them.
Image::Image(int width, int height, std::vector<uint8_t> rgba, bool premultiplied)
    : width_(width), height_(height), pixels_(std::move(rgba)), premultiplied_(premultiplied) {}

std::optional<Image> Image::decode(const uint8_t* bytes, size_t size, std::string* error,
                                   std::string* warning) {
    if (isPng(bytes, size)) {
        return decodePng(bytes, size, error);
    }
    if (isJpeg(bytes, size)) {
        return decodeJpeg(bytes, size, error, warning);
    }
    if (isWebp(bytes, size)) {
        return decodeWebp(bytes, size, error);
    }
    setError(error, "neither PNG, JPEG nor WebP");
    return std::nullopt;
}

std::optional<Image> Image::load(const std::string& filename) {
    std::optional<std::vector<uint8_t>> bytes = FileUtils::instance().readData(filename);
    if (!bytes) {
        logf(LogLevel::Error, "cannot load %s: file not found", filename.c_str());
        return std::nullopt;
    }
    std::string error, warning;
    std::optional<Image> image = decode(bytes->data(), bytes->size(), &error, &warning);
    if (!image) {
        logf(LogLevel::Error, "cannot load %s: %s", filename.c_str(), error.c_str());
    } else if (!warning.empty()) {
        logf(LogLevel::Warning, "%s: %s", filename.c_str(), warning.c_str());
    }
    return image;
}

// `withAlpha` matters only for PNG and `jpegQuality` only for JPEG, which has no alpha. Pixels are
// written as stored, so a caller wanting straight colour calls unpremultiply() first. An image
// without area gives an empty vector.
std::vector<uint8_t> Image::encode(ImageFormat format, bool withAlpha, int jpegQuality) const {
    if (width_ <= 0 || height_ <= 0) {
        return {};
    }
    return format == ImageFormat::Png ? encodePng(*this, withAlpha) : encodeJpeg(*this, jpegQuality);
}

// The flag makes a second call do nothing; multiplying twice would darken translucent pixels.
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
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. The result never exceeds 255, so it cannot spill into the neighbouring channel,
            // and alpha 0 turns colour to 0.
            return ((((word >> shift) & 0xff) * alpha + 127) / 255) << shift;
        };
        word = scaled(r) | scaled(g) | scaled(b) | (alpha << a);
        std::memcpy(pixel, &word, 4);
    }
    premultiplied_ = true;
}

// Only approximately undoes premultiply(), since rounding has lost detail: 100 at alpha 128 comes
// back as (25500 + 64) / 128 = 199, not 200. Pixels with alpha 0 keep their bytes, as there is
// nothing to divide by.
void Image::unpremultiply() {
    if (!premultiplied_) {
        return;
    }
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        for (size_t c = 0; c < 3 && a > 0; ++c) {
            unsigned v = (pixels_[i + c] * 255u + a / 2) / a;
            // Colour brighter than its alpha would overflow the byte: 200 at alpha 100 gives 510,
            // held to 255.
            pixels_[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    premultiplied_ = false;
}

void Image::flipVertically() {
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in. With 5 rows it swaps 0 with 4 and 1 with 3, and the middle
    // row stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + top * stride;
        uint8_t* b = pixels_.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

// The smallest rectangle holding all visible pixels, with y counted in stored rows from the first
// one. It is empty when nothing is visible or the buffer is too short for the size.
Rect Image::contentBounds() const {
    if (width_ <= 0 || height_ <= 0 || pixels_.size() < static_cast<size_t>(width_) * height_ * 4) {
        return {};
    }
    // Straight colour under alpha 0 is dropped by premultiplying; premultiplied colour there still adds
    // light.
    constexpr uint32_t alphaMask = std::endian::native == std::endian::little ? 0xff000000u : 0x000000ffu;
    const uint32_t mask = premultiplied_ ? 0xffffffffu : alphaMask;
    const size_t stride = static_cast<size_t>(width_) * 4;
    auto row = [&](int y) { return pixels_.data() + y * stride; };
    int top = 0;
    while (top < height_ && !anyContent(row(top), width_, mask)) {
        ++top;
    }
    if (top == height_) {
        return {};
    }
    int bottom = height_ - 1;
    // Ends without a bounds test because row `top` is known to have content.
    while (!anyContent(row(bottom), width_, mask)) {
        --bottom;
    }
    // Each row only needs looking at outside the columns already known to have content.
    int left = width_, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* line = row(y);
        // When a scan finds nothing it returns the old value: `left` as its end, `right` as its
        // start minus one. If one row has content in columns 3 to 5 of 10, the next is searched
        // only in 0-2 and 6-9. The starting values make the first row scan its full width.
        left = firstContent(line, 0, left, mask);
        right = lastContent(line, right + 1, width_, mask);
    }
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
            static_cast<float>(bottom - top + 1)};
}

bool Image::isOpaque() const {
    if (width_ <= 0 || height_ <= 0) {
        return false;
    }
    constexpr uint32_t alphaMask = std::endian::native == std::endian::little ? 0xff000000u : 0x000000ffu;
    constexpr size_t kChunk = 64;
    const size_t count = pixels_.size() / 4;
    // A chunk at a time without an early exit inside it, so the compiler can vectorise the test.
    for (size_t i = 0; i < count; i += kChunk) {
        // AND keeps a bit only if every pixel in the chunk has it, so a single alpha of 254 clears
        // the lowest alpha bit and the comparison fails.
        uint32_t all = alphaMask;
        for (size_t k = i, end = std::min(count, i + kChunk); k < end; ++k) {
            all &= pixelWord(pixels_.data() + k * 4);
        }
        if ((all & alphaMask) != alphaMask) {
            return false;
        }
    }
    return true;
}

} // namespace bl
