#pragma once
// What the fuzz targets share: a quiet engine log, a scratch folder of the
// process on disk, and a check that stops the run loudly.

#include "base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

/// Stops the run as a crash (libFuzzer keeps the input) when a property does not hold.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

/// Keeps the engine's per-input error lines off stderr, where libFuzzer reports.
inline void quietLog() {
    bl::Log::setEcho(false);
}

/// A folder of this process under the temporary folder, removed when the process ends normally.
inline const std::filesystem::path& scratchFolder() {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("brisolane-fuzz-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder folder;
    return folder.path;
}

/// Writes bytes to a file, replacing it.
inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Writes the input to a file of that name in the scratch folder; its path.
inline std::string inputFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path file = scratchFolder() / name;
    writeFile(file, data, size);
    return file.string();
}

} // namespace fuzz
