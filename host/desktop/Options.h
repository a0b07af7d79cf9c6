#pragma once
// The command line of `brisolane`.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    bool headless = false;
    int width = 768;
    int height = 1024;
    bool fixedStep = false;
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    std::optional<uint64_t> frames;
    std::optional<std::filesystem::path> pack;
    std::optional<float> scaleRatio;
    bool reducedMotion = false;
    bool help = false;

    /// Reads the arguments after the program name; on a bad one returns nothing and sets error.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    /// The usage text.
    static const char* usage();
};

} // namespace host
