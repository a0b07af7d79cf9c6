#pragma once
// Runs the whole generation: every asset of the manifest into <out>/art, the pack into <out>/pack and the
// review sheets into <out>/contact; the sharp set (every picture at twice the design resolution, the same
// names) into <out>/art2x and <out>/pack/2x.

#include <filesystem>

namespace artgen {

struct Options {
    std::filesystem::path outDir;
    unsigned threads = 8;
    bool contactSheets = true;
    bool archive = true;
    bool sharpSet = true;
};

// Returns 0 on success; reports problems on stderr.
int generate(const Options& options);

} // namespace artgen
