#pragma once
// The game's place on the page: the surface the next screens are built for
// (the visible viewport in portrait), the canvas's box and drawing buffer for
// the running screen (whole and sharp after the viewport changed), a phone
// held sideways, and the colours the page fills around the picture with.

#include "ViewportFit.h"
#include "base/Math.h"

namespace host {

class PageScreen {
  public:
    /// The scale of the art set the page shows (1 or 2), chosen once by the page's first viewport; the
    /// drawing buffer's cap follows it.
    static float artScale();
    /// The surface for the first screen, from the page's viewport; it also sizes the canvas's buffer.
    static bl::Size firstSurface();

    /// Before a frame: follows the page's viewport. True while a phone is held sideways: the game then
    /// waits and its picture keeps its buffer.
    bool follow();
    /// After a frame is drawn: now and then hands the colours at the picture's edges to the page.
    void sampleEdges();
    /// The size the running screen was laid out at, in pixels.
    bl::Size layout() const;

  private:
    void place(const Viewport& viewport, bool turned);

    int generation_ = -1;
    PixelSize placedLayout_;
    int framesToSample_ = 0;
};

} // namespace host
