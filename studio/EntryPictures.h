#pragma once
// The pictures a studio loads when it is built, taken from the asset manifest,
// and their decoding ahead of the build while the player waits for it.

#include "assets/Manifest.h"

#include <string>
#include <vector>

namespace studio {

/// The picture files a studio of that area is built with: every picture the manifest gives the studios and
/// the area (of a doll layer's pictures only the first and the one the look picks) and the pages of the
/// area's atlases.
std::vector<std::string> entryPictures(assets::Area area);

/// Starts decoding the entry pictures of a studio on the engine's workers; its build takes them from there.
void preloadEntryPictures(assets::Area area);

} // namespace studio
