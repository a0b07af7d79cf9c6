#pragma once
// What draws each picture and atlas frame of the manifest.

#include <cairo.h>
#include <functional>
#include <string_view>
#include <vector>

namespace artgen {

struct ArtRecipe {
    std::string_view pattern; // as in the manifest
    int width, height;        // of the picture (full-window rig layers are 768 x 1024)
    std::function<void(cairo_t*, int a, int b)> draw; // pixels, y down, for the indices a and b
};

// Every drawing, one per manifest pattern of a picture or frame.
const std::vector<ArtRecipe>& artTable();
// The drawing of a pattern, or nullptr.
const ArtRecipe* findArt(std::string_view pattern);

} // namespace artgen
