// artgen: draws the game's art pack, sounds, atlases and resource archive from the asset manifest.
//   artgen --out <build dir> [--jobs N] [--no-contact] [--no-archive] [--no-2x]

#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    artgen::Options options;
    options.threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            options.threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (std::strcmp(argv[i], "--no-contact") == 0) {
            options.contactSheets = false;
        } else if (std::strcmp(argv[i], "--no-archive") == 0) {
            options.archive = false;
        } else if (std::strcmp(argv[i], "--no-2x") == 0) {
            options.sharpSet = false;
        } else {
            std::fprintf(stderr,
                         "usage: artgen --out <dir> [--jobs N] [--no-contact] [--no-archive] [--no-2x]\n");
            return 2;
        }
    }
    if (options.outDir.empty()) {
        std::fprintf(stderr, "artgen: --out is required\n");
        return 2;
    }
    return artgen::generate(options);
}
