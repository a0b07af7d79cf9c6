#pragma once
// The local analytics service: every event becomes one JSON line appended to a
// file in the data folder. Nothing leaves the machine.

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace host {

class AnalyticsLog {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    explicit AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

    /// Appends {"time":..., "event":event, fields...} as one line; false when the file cannot be written.
    bool append(const std::string& event, const Fields& fields = {});

    /// The file the events go to.
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

} // namespace host
