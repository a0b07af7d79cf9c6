#pragma once
// The resource archive (a zip with every entry AES-256 encrypted) and its password setting.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct ArchiveEntry {
    std::string name;
    const std::vector<uint8_t>* bytes;
};

// Writes the archive; throws with a message when it cannot.
void writeEncryptedZip(const std::filesystem::path& path, const std::vector<ArchiveEntry>& entries,
                       const std::string& password);

// The archive password kept in the settings file: read when the file holds one, otherwise a new
// random one is made and written (owner-only permissions). Never logged.
std::string loadOrCreatePassword(const std::filesystem::path& settings);

} // namespace artgen
