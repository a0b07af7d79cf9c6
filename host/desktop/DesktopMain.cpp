/*
 * Turns the command line into options and hands them, with the program's folder, to a DesktopHost
 * whose result becomes the exit status.
 */
#include "DesktopMain.h"

#include "DesktopHost.h"

#include <cstdio>
#include <filesystem>

namespace host {

namespace {

// The folder of the running program, which the default pack folder is found from.
std::filesystem::path programFolder(const char* argv0) {
    std::error_code error;
    // The link names the real executable even when it was found through PATH; if it cannot be
    // read, argv[0] is resolved against the working directory.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::absolute(argv0) : self).parent_path();
}

} // namespace

int desktopMain(int argc, char** argv, const std::function<void()>& entry) {
    std::string error;
    const auto options = Options::parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::fprintf(stderr, "brisolane: %s\n%s", error.c_str(), Options::usage());
        return DesktopHost::kBadOptions;
    }
    if (options->help) {
        std::fputs(Options::usage(), stdout);
        return DesktopHost::kOk;
    }
    return DesktopHost(*options, programFolder(argv[0])).run(entry);
}

} // namespace host
