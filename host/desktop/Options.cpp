#include "Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace host {

namespace {

// Succeeds only when the whole text is one number in the range of T: "12a" stops at the a and
// fails, as do an empty text, a leading space or plus sign, and an overflow.
template <typename T> bool parseWhole(const std::string& text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" for the
    // height, which is refused for its trailing characters.
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    constexpr int kLargest = 16384;
    return parseWhole(text.substr(0, x), width) && parseWhole(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kLargest && height <= kLargest;
}

} // namespace

const char* Options::usage() {
    return "usage: brisolane [options]\n"
           "  --headless          no window: offscreen drawing, silent audio; implies --fixed-step\n"
           "  --size WxH          surface size in pixels (default 768x1024)\n"
           "  --fixed-step        every frame advances the clock by exactly 1/60 s, frames back to back\n"
           "  --seed N            seed of the game's random source\n"
           "  --data-dir DIR      root of the cache, writable folder, gallery and analytics log\n"
           "  --script FILE       run a timed script; the program exits when it ends\n"
           "  --frames N          quit after N frames\n"
           "  --pack DIR          the art pack folder (default: ../pack beside the program)\n"
           "  --scale-ratio R     the host reports the view scale R once the game runs\n"
           "  --reduced-motion    calmer motion: still background sparkles, no rocking badges\n"
           "  --help              this text\n";
}

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    // Each option with a value reads it with its own parser; false means the value is wrong.
    const std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--size", [&](const std::string& v) { return parseSize(v, options.width, options.height); }},
        {"--seed", [&](const std::string& v) { return parseWhole(v, options.seed.emplace()); }},
        {"--frames", [&](const std::string& v) { return parseWhole(v, options.frames.emplace()); }},
        {"--data-dir", [&](const std::string& v) { return !(options.dataDir = v)->empty(); }},
        {"--script", [&](const std::string& v) { return !(options.script = v)->empty(); }},
        {"--pack", [&](const std::string& v) { return !(options.pack = v)->empty(); }},
        {"--scale-ratio",
         [&](const std::string& v) {
             float ratio = 0;
             const auto [end, status] = std::from_chars(v.data(), v.data() + v.size(), ratio);
             options.scaleRatio = ratio;
             return status == std::errc() && end == v.data() + v.size() && std::isfinite(ratio) && ratio > 0;
         }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = options.fixedStep = true;
        } else if (arg == "--fixed-step") {
            options.fixedStep = true;
        } else if (arg == "--reduced-motion") {
            options.reducedMotion = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (const auto found = valued.find(arg); found != valued.end()) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (!found->second(value)) {
                error = "bad value for " + arg + ": " + value;
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + arg;
            return std::nullopt;
        }
    }
    return options;
}

} // namespace host
