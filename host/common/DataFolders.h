#pragma once
// Where the host keeps its files: the cache folder that receives the
// resources, the engine's writable folder, the gallery and the analytics log.

#include <filesystem>
#include <optional>

namespace host {

struct DataFolders {
    std::filesystem::path cache;     ///< <cache>/Resources receives the extracted archive
    std::filesystem::path writable;  ///< the engine's writable folder (snapshot, key-value store)
    std::filesystem::path gallery;   ///< saved pictures
    std::filesystem::path analytics; ///< the analytics log file

    /// Everything under one root (--data-dir): cache/, writable/, Pictures/Brisolane/, analytics.jsonl.
    static DataFolders under(const std::filesystem::path& root);
    /// The user's folders: XDG data, cache and pictures folders (or their usual places under $HOME).
    static DataFolders forUser();
};

} // namespace host
