#pragma once
// Runs the whole generation: every asset of the manifest into <out>/art, the pack into <out>/pack and the
// review sheets into <out>/contact.

#include <filesystem>

namespace artgen {

struct Options {
    std::filesystem::path outDir;
    unsigned threads = 8;
    bool contactSheets = true;
    bool archive = true;
};

// Returns 0 on success; reports problems on stderr.
int generate(const Options& options);

} // namespace artgen
