#pragma once
// Access to the generated art pack for the tests: files, pictures and atlas frames.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace arttest {

namespace fs = std::filesystem;

inline fs::path buildDir() {
    return BRISOLANE_BINARY_DIR;
}
inline fs::path artDir() {
    return buildDir() / "art";
}
inline fs::path packDir() {
    return buildDir() / "pack";
}

std::vector<uint8_t> readFile(const fs::path& path);

// A decoded PNG, straight RGBA, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};
std::optional<Picture> loadPng(const fs::path& path);

struct FrameInfo {
    std::string page;
    int x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    int trimX = 0, trimY = 0, originalWidth = 0, originalHeight = 0;
};

struct AtlasInfo {
    struct PageInfo {
        std::string texture;
        int width = 0, height = 0;
    };
    std::vector<PageInfo> pages;
    std::map<std::string, FrameInfo> frames;
};
// Parses an atlas plist of the engine's schema; nullopt when it is missing or malformed.
std::optional<AtlasInfo> loadAtlas(const fs::path& plist);

// Opaque pixels of a frame in its full-window frame, as a design-space rectangle (y up).
struct Extent {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right <= left || top <= bottom; }
};
// A frame put back into its original picture (full size, transparent elsewhere).
Picture reconstruct(const AtlasInfo& atlas, const std::string& frame, const fs::path& dir);
Extent opaqueExtent(const Picture& picture);
// Whether some pixel within `radius` of the design point (x, y) (origin bottom left) is opaque.
bool opaqueNear(const Picture& picture, double x, double y, double radius);

// Runs a program with arguments (no shell), its output discarded; returns its exit status.
int runQuietly(const std::vector<std::string>& argv);

} // namespace arttest
