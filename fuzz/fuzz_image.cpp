// PNG and JPEG pictures through the engine's decoder: any bytes decode or fail cleanly, a decoded
// picture is no larger than the decoder allows and has the pixels its size says, and a small one
// survives a PNG round trip unchanged.

#include "FuzzSupport.h"
#include "render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<bl::Image> image = bl::Image::decode(data, size, &error);
    if (!image) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(image->width() > 0 && image->height() > 0);
    FUZZ_CHECK(image->width() <= bl::Image::kMaxSide && image->height() <= bl::Image::kMaxSide);
    FUZZ_CHECK(image->pixels().size() == size_t(image->width()) * size_t(image->height()) * 4);
    if (size_t(image->width()) * size_t(image->height()) > 64 * 64) {
        return 0;
    }
    const std::vector<uint8_t> png = image->encode(bl::ImageFormat::Png, true);
    std::optional<bl::Image> again = bl::Image::decode(png.data(), png.size());
    FUZZ_CHECK(again && again->width() == image->width() && again->height() == image->height());
    FUZZ_CHECK(again->pixels() == image->pixels());
    image->flipVertically();
    image->premultiply();
    image->unpremultiply();
    return 0;
}
