#pragma once
// The settings that come with the art pack ("pack.settings", key=value lines),
// such as the resource archive's password. Values are never logged.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace host {

class PackSettings {
  public:
    /// Reads the file; nothing when it cannot be read.
    static std::optional<PackSettings> load(const std::filesystem::path& file);

    /// The value of a key, "" when absent.
    std::string value(const std::string& key) const;

  private:
    std::map<std::string, std::string> values_;
};

} // namespace host
