#pragma once
// Packing trimmed frames onto atlas pages and writing the atlas property list.

#include "Canvas.h"

#include <string>
#include <vector>

namespace artgen {

struct Frame {
    std::string name;
    Image pixels;  // the trimmed rectangle
    int trimX = 0; // where it sits in the original, from the top left
    int trimY = 0;
    int originalWidth = 0;
    int originalHeight = 0;
};

// Cuts a picture down to its opaque bounds plus `padding` transparent pixels.
Frame trimFrame(std::string name, const Image& full, int padding = 2);

struct PlacedFrame {
    const Frame* frame;
    int x, y; // in the page, from the top left
};

struct Page {
    int width = 0, height = 0;
    std::vector<PlacedFrame> frames;
    Image compose() const;
};

// Packs frames (never rotated) onto as few pages of at most maxSide x maxSide as it can, each page as
// small as fits. The frames must outlive the pages.
std::vector<Page> packFrames(const std::vector<Frame>& frames, int maxSide = 4096);

// The atlas plist; page n's texture is "<stem>_<n>.png".
std::string atlasPlist(const std::vector<Page>& pages, const std::string& stem);

} // namespace artgen
