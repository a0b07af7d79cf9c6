#include "ViewportFit.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// The size the art is drawn for, and the widest and the tallest portrait shapes the screens lay out.
constexpr double kArtWidth = 768, kArtHeight = 1024;
constexpr double kWidestAspect = 3.0 / 4.0, kTallestAspect = 9.0 / 21.0;

// The largest box of an aspect (width / height) centred in a room.
CssBox centred(const CssBox& room, double aspect) {
    const double width = std::min(room.width, room.height * aspect);
    const double height = width / aspect;
    return {room.left + (room.width - width) / 2, room.top + (room.height - height) / 2, width, height};
}

// Device pixels of a box, scaled down so that the smaller of the art's factors stays at the art's scale.
void capToArt(double& width, double& height, double artScale) {
    const double magnified = std::min(width / kArtWidth, height / kArtHeight) / std::max(artScale, 1e-3);
    if (magnified > 1) {
        width /= magnified;
        height /= magnified;
    }
}

double ratioOf(const Viewport& viewport) {
    return viewport.pixelRatio > 0 ? viewport.pixelRatio : 1;
}

int atLeastOne(double pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

} // namespace

PixelSize surfaceFor(const Viewport& viewport) {
    const CssBox& safe = viewport.safe;
    const double aspect = safe.height > 0 ? safe.width / safe.height : kWidestAspect;
    const CssBox room = centred(safe, std::clamp(aspect, kTallestAspect, kWidestAspect));
    double width = room.width * ratioOf(viewport), height = room.height * ratioOf(viewport);
    capToArt(width, height, viewport.artScale);
    return {atLeastOne(width), atLeastOne(height)};
}

Placement placementFor(const Viewport& viewport, PixelSize layout) {
    if (layout.width < 1 || layout.height < 1) {
        return {viewport.safe, surfaceFor(viewport)};
    }
    const double aspect = double(layout.width) / layout.height;
    Placement placed{centred(viewport.safe, aspect), {}};
    double width = placed.box.width * ratioOf(viewport), height = placed.box.height * ratioOf(viewport);
    capToArt(width, height, viewport.artScale);
    if (std::abs(width - layout.width) <= 1 && std::abs(height - layout.height) <= 1) {
        placed.buffer = layout;
    } else {
        placed.buffer = {atLeastOne(width), atLeastOne(width / aspect)};
    }
    return placed;
}

} // namespace host
