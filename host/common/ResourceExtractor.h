#pragma once
// Extracts the password-protected resource archive into <cache>/Resources.
// Everything is first written to a fresh folder beside it and swapped into
// place in one rename, so a failure at any point leaves the previous
// resources exactly as they were.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

/// Bounds that refuse archives built to exhaust the disk or the file table.
struct ExtractionLimits {
    uint64_t maxEntries = 20000;
    uint64_t maxEntryBytes = uint64_t(256) << 20;
    uint64_t maxTotalBytes = uint64_t(2) << 30;
};

/// The outcome of one extraction; message says what went wrong (never the password).
struct ExtractionResult {
    bool ok = false;
    std::string message;
};

class ResourceExtractor {
  public:
    /// Name of the folder inside the cache folder that receives the resources.
    static constexpr const char* kFolderName = "Resources";

    ResourceExtractor(std::filesystem::path archive, std::filesystem::path cacheDir,
                      ExtractionLimits limits = {});

    /// Extracts the whole archive; cancel, when set during the run, stops it as a failure.
    ExtractionResult extract(const std::string& password, const std::atomic<bool>* cancel = nullptr) const;

    /// True for a relative entry name that stays inside the target folder.
    static bool isSafeEntryName(std::string_view name);

    /// The folder that holds the extracted resources.
    std::filesystem::path targetFolder() const { return cacheDir_ / kFolderName; }

  private:
    void removeStaleFolders() const;

    std::filesystem::path archive_;
    std::filesystem::path cacheDir_;
    ExtractionLimits limits_;
};

} // namespace host
