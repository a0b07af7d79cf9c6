#include "ArtSet.h"

#include "base/Log.h"

#include <algorithm>

namespace host {

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
// Below this the 1x set magnified is hardly softer, and the 2x set costs four times the pixels.
constexpr float kSharpThreshold = 1.25f;
constexpr const char* kSharpFolder = "2x";
constexpr const char* kArchiveName = "Resources.zip";

} // namespace

bool wantsSharpArt(bl::Size surface) {
    return std::max(surface.width / kDesignWidth, surface.height / kDesignHeight) > kSharpThreshold;
}

ArtSet chooseArtSet(const std::filesystem::path& pack, bl::Size surface) {
    if (!wantsSharpArt(surface)) {
        return {pack, 1};
    }
    const std::filesystem::path sharp = pack / kSharpFolder;
    std::error_code error;
    if (!std::filesystem::is_regular_file(sharp / kArchiveName, error)) {
        bl::logf(bl::LogLevel::Warning, "the pack %s has no 2x art set: the %gx%g surface shows the 1x set",
                 pack.c_str(), surface.width, surface.height);
        return {pack, 1};
    }
    return {sharp, 2};
}

float pageArtScale(Viewport viewport) {
    if (viewport.phone) {
        return 1;
    }
    viewport.artScale = 2;
    const PixelSize surface = surfaceFor(viewport);
    return wantsSharpArt({static_cast<float>(surface.width), static_cast<float>(surface.height)}) ? 2 : 1;
}

} // namespace host
