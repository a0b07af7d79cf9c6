#pragma once
// Finding and reading the game's files: ordered search paths with the
// packaged-asset folder searched last, and the writable folder.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bl {

class FileUtils {
  public:
    /// The process-wide instance.
    static FileUtils& instance();

    /// Replaces the search paths (searched in order, before the packaged folder).
    void setSearchPaths(const std::vector<std::string>& paths);
    /// The search paths as set.
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    /// The folder of the packaged assets, always searched last.
    void setPackagedAssetsPath(const std::string& dir);
    const std::string& packagedAssetsPath() const { return packagedAssetsPath_; }

    /// The full path of the first match in the search order; absolute paths pass through when
    /// the file exists. Empty when the file is nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when fullPathForFilename finds the file.
    bool isFileExist(const std::string& name) const;
    /// The whole content of a file found through the search order.
    std::optional<std::vector<uint8_t>> readData(const std::string& name) const;

    /// The host is still bringing files in (over a network, say): a file not found now may come later.
    /// Off by default, where a file not found is missing.
    void setFilesArriving(bool arriving) { filesArriving_ = arriving; }
    bool filesArriving() const { return filesArriving_; }

    /// The folder the game may write into, ending with '/'; created on demand.
    std::string writableFolder() const;
    /// Moves the writable folder (for example under the host's data folder).
    void setWritableFolder(const std::string& dir);

    /// Writes a file so that readers see either the old or the new content: a temporary file
    /// beside it, flushed to disk, then renamed into place. Safe from any thread.
    static bool writeFileAtomically(const std::string& fullPath, const void* data, size_t size);
    /// Test seam: called with the temporary path after it is on disk and before the rename.
    static void setBeforeRenameHook(std::function<void(const std::string& tempPath)> hook);

    /// The folder part of a path, with its trailing '/' (empty when there is none).
    static std::string directoryOf(const std::string& path);

  private:
    FileUtils();

    std::vector<std::string> searchPaths_;
    std::string packagedAssetsPath_;
    std::string writableFolder_;
    std::atomic<bool> filesArriving_ = false;
};

} // namespace bl
