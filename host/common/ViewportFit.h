#pragma once
// How a page shows the game on a phone or tablet: the surface the next
// screens are laid out on (the visible viewport in portrait, no more pixels
// than the art can fill), and where and how sharp a picture laid out at some
// size is shown when the viewport has changed since.

namespace host {

/// A rectangle of the page, CSS pixels from the viewport's top left.
struct CssBox {
    double left = 0, top = 0, width = 0, height = 0;
};

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

/// What the page measured.
struct Viewport {
    CssBox safe; ///< the viewport less the safe-area insets (notch, rounded corners, home indicator)
    double pixelRatio = 1; ///< device pixels a CSS pixel
    double artScale = 1;   ///< the art's resolution: 1 for art drawn for a 768x1024 screen, 2 for twice that
    bool phone = false;    ///< a touch screen whose shorter side is a phone's
};

/// Where a picture is shown: its box on the page and the drawing buffer's pixels.
struct Placement {
    CssBox box;
    PixelSize buffer;
};

/// The surface the next screens are built for: the safe viewport as wide as 3:4 and as tall as 9:21 at
/// most, at the screen's pixels, scaled down where the art's elements would be magnified.
PixelSize surfaceFor(const Viewport& viewport);

/// Where a picture laid out at `layout` is shown whole: centred in the safe viewport at its own aspect,
/// with a buffer as sharp as the screen there (or the art, when that is less); a buffer within a pixel
/// of the layout takes the layout's own size.
Placement placementFor(const Viewport& viewport, PixelSize layout);

} // namespace host
