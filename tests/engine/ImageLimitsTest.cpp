// Pictures from outside that lie about their size or are cut short: refused
// from the header before anything is allocated for them, or loaded with a
// line that says what is wrong.

#include "RenderFixture.h"
#include "base/Log.h"
#include "render/Image.h"

#include <algorithm>
#include <fstream>
#include <webp/encode.h>

namespace {

using namespace bl;

using Bytes = std::vector<uint8_t>;

uint32_t crc32(const uint8_t* bytes, size_t size) {
    uint32_t crc = ~0u;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    return ~crc;
}

void putBigEndian(Bytes& bytes, size_t at, uint32_t value, int length) {
    for (int i = 0; i < length; ++i) {
        bytes[at + i] = uint8_t(value >> (8 * (length - 1 - i)));
    }
}

/// A small real PNG whose header claims another size, bit depth and colour type (its CRC mended).
Bytes pngClaiming(uint32_t width, uint32_t height, uint8_t depth = 8, uint8_t colourType = 6) {
    Bytes png = Image(1, 1, {10, 20, 30, 255}).encode(ImageFormat::Png, true);
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    png[24] = depth;
    png[25] = colourType;
    putBigEndian(png, 29, crc32(&png[12], 17), 4); // over the chunk's type and data
    return png;
}

/// A small real JPEG whose frame header claims another size.
Bytes jpegClaiming(uint16_t width, uint16_t height) {
    Bytes jpeg = Image(8, 8, Bytes(8 * 8 * 4, 200), true).encode(ImageFormat::Jpeg, false);
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

/// Lossless WebP of a picture, as the web build's packs hold them.
Bytes webpOf(const Image& image) {
    uint8_t* out = nullptr;
    const size_t size =
        WebPEncodeLosslessRGBA(image.pixels().data(), image.width(), image.height(), image.width() * 4, &out);
    Bytes bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

/// A small real lossless WebP whose header claims another size (14 bits each, less one, after its
/// signature byte).
Bytes webpClaiming(uint32_t width, uint32_t height) {
    Bytes webp = webpOf(Image(1, 1, {10, 20, 30, 255}));
    EXPECT_EQ(std::string(webp.begin() + 12, webp.begin() + 16), "VP8L");
    const uint32_t bits = (width - 1) | (height - 1) << 14 | (webp[24] & 0xf0u) << 24;
    for (int i = 0; i < 4; ++i) {
        webp[21 + i] = uint8_t(bits >> (8 * i));
    }
    return webp;
}

/// A picture of noise, which compresses badly: a cut keeps much of its data.
Image noise(int width, int height) {
    Bytes rgba(size_t(width) * height * 4);
    uint32_t state = 12345;
    for (uint8_t& byte : rgba) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return Image(width, height, std::move(rgba), true);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool logged(const std::string& fragment) {
    const std::vector<std::string> lines = Log::lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

TEST(ImageLimits, SizesNoPictureNeedsOrItsBytesCannotHoldAreRefusedFromTheHeader) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {"PNG past the largest side", pngClaiming(16384, 16384),
         "claims 16384 x 16384 pixels, more than the 8192"},
        {"PNG one past the side", pngClaiming(8193, 1), "claims 8193 x 1 pixels, more than the 8192"},
        // Even one bit a pixel, packed as tightly as deflate can, needs kilobytes for this.
        {"1-bit PNG in a few bytes", pngClaiming(8192, 8192, 1, 0),
         "claims 8192 x 8192 pixels, more than its"},
        {"JPEG past the largest side", jpegClaiming(16384, 16384),
         "claims 16384 x 16384 pixels, more than the"},
        {"JPEG in a few bytes", jpegClaiming(4000, 4000), "claims 4000 x 4000 pixels, more than its"},
        {"WebP past the largest side", webpClaiming(9000, 16), "claims 9000 x 16 pixels, more than the 8192"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Image::decode(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ImageLimits, TheDensestRealPicturesAtTheLargestSizeStillLoad) {
    // Nothing but zeros: as small as a coder makes a picture of that size.
    const Image blank(Image::kMaxSide, 64, Bytes(size_t(Image::kMaxSide) * 64 * 4, 0), true);
    for (ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg}) {
        const Bytes bytes = blank.encode(format, true);
        std::string error;
        std::optional<Image> image = Image::decode(bytes.data(), bytes.size(), &error);
        ASSERT_TRUE(image) << bytes.size() << " bytes: " << error;
        EXPECT_EQ(image->width(), Image::kMaxSide);
    }
}

TEST(ImageLimits, APictureCutShortSaysSoAndAJpegStillShows) {
    const std::string dir = test::freshFolder("image-limits");
    const Bytes whole = noise(256, 256).encode(ImageFormat::Jpeg, false);
    const Bytes cut(whole.begin(), whole.begin() + whole.size() / 20);
    writeFile(dir + "whole.jpg", whole);
    writeFile(dir + "cut.jpg", cut);

    Log::clear();
    ASSERT_TRUE(Image::load(dir + "whole.jpg"));
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();
    std::optional<Image> image = Image::load(dir + "cut.jpg");
    ASSERT_TRUE(image) << "what there is of it still shows";
    EXPECT_EQ(image->width(), 256);
    EXPECT_TRUE(logged(dir + "cut.jpg: JPEG cut short"));

    const Bytes png = noise(64, 64).encode(ImageFormat::Png, true);
    writeFile(dir + "cut.png", Bytes(png.begin(), png.begin() + png.size() / 2));
    EXPECT_FALSE(Image::load(dir + "cut.png"));
    EXPECT_TRUE(logged("cannot load " + dir + "cut.png"));
}

} // namespace

// The web build's pictures are lossless WebP under their PNG names: the very pixels of the PNG.
TEST(ImageWebp, ALosslessWebpDecodesToThePixelsOfItsPngAndDamageIsRefused) {
    Image picture = noise(61, 37);
    for (size_t i = 3; i < picture.pixels().size(); i += 4) {
        picture.pixels()[i] = uint8_t(1 + i % 255); // alpha everywhere but 0, whose colour a coder may drop
    }
    const Bytes webp = webpOf(picture);
    std::string error;
    std::optional<Image> decoded = Image::decode(webp.data(), webp.size(), &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 61);
    EXPECT_EQ(decoded->height(), 37);
    EXPECT_FALSE(decoded->premultiplied());
    EXPECT_EQ(decoded->pixels(), picture.pixels());

    const Bytes cut(webp.begin(), webp.begin() + webp.size() / 2);
    EXPECT_FALSE(Image::decode(cut.data(), cut.size(), &error));
    EXPECT_NE(error.find("bad WebP"), std::string::npos) << error;
}
