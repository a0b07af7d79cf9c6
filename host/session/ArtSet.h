#pragma once
// The art sets of a pack: the 1x set (the splash and Resources.zip in the pack folder) and the 2x set, the
// same names at twice the design resolution, in its folder "2x". A host picks one by its drawing surface
// before the resources are extracted; the game's search paths do not change.

#include "ViewportFit.h"
#include "base/Math.h"

#include <filesystem>

namespace host {

struct ArtSet {
    std::filesystem::path packDir; // the set's splash and archive
    float scale = 1;               // pixels per design point of its pictures
};

/// True when a surface of that size in pixels has more than about 1.25 pixels per design point (of the
/// 768 x 1024 design space, along its more magnified side): there the 2x set is sharper.
bool wantsSharpArt(bl::Size surface);

/// The set for a surface: the 2x set where it wants sharp art and the pack has it (else, logged, the
/// 1x set), the 1x set elsewhere.
ArtSet chooseArtSet(const std::filesystem::path& pack, bl::Size surface);

/// The scale of the set a page takes before it fetches any art: 2 where the surface the 2x set would
/// get wants sharp art, else 1; a phone keeps the 1x set for its link and its memory.
float pageArtScale(Viewport viewport);

} // namespace host
