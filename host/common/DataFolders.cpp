/*
 * Works out where the host's files go, either under one given root or in the user's XDG folders.
 * Both ways only compute paths; no folder is created here. The user's paths rest on environment
 * variables first and on the home folder where those are unset or unusable, while the pictures
 * folder comes from a config file.
 */
#include "DataFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFolder = "brisolane";
constexpr const char* kGalleryFolder = "Brisolane";

fs::path home() {
    const char* value = std::getenv("HOME");
    return value && *value ? fs::path(value) : fs::temp_directory_path();
}

// An XDG base folder: the variable when it holds an absolute path, else the usual place under $HOME.
fs::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    // A relative value is ignored, since it would make the folder depend on the working directory.
    if (value && *value && fs::path(value).is_absolute()) {
        return value;
    }
    return home() / fallbackUnderHome;
}

// The user's pictures folder as xdg-user-dir reports it, read from its config file.
std::optional<fs::path> userPicturesFolder() {
    std::FILE* file = std::fopen((xdgFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs").c_str(), "r");
    if (!file) {
        return std::nullopt;
    }
    std::optional<fs::path> found;
    char line[4096];
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::fgets(line, sizeof line, file)) {
        std::string text = line;
        if (!text.starts_with(key)) {
            continue;
        }
        text = text.substr(key.size());
        text = text.substr(0, text.find('"'));
        if (text.starts_with("$HOME")) {
            // Dropping six characters removes "$HOME/" with its slash; a remainder starting with a
            // slash would replace the home path when joined. The minimum lets a bare "$HOME", five
            // characters long, give an empty rest instead of throwing.
            text = (home() / text.substr(std::min<size_t>(6, text.size()))).string();
        }
        // Relative entries are skipped, and of several usable lines the last one wins.
        if (fs::path(text).is_absolute()) {
            found = text;
        }
    }
    std::fclose(file);
    return found;
}

} // namespace

DataFolders DataFolders::under(const fs::path& root) {
    // Made absolute at once, so a later change of working directory does not move the folders.
    const fs::path base = fs::absolute(root);
    return {base / "cache", base / "writable", base / "Pictures" / kGalleryFolder, base / "analytics.jsonl"};
}

DataFolders DataFolders::forUser() {
    const fs::path data = xdgFolder("XDG_DATA_HOME", ".local/share") / kGameFolder;
    const fs::path cache = xdgFolder("XDG_CACHE_HOME", ".cache") / kGameFolder;
    const fs::path pictures = userPicturesFolder().value_or(home() / "Pictures");
    return {cache, data / "writable", pictures / kGalleryFolder, data / "analytics.jsonl"};
}

} // namespace host
