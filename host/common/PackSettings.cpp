/*
 * Turns every key=value line that is not a comment into a map entry, which value() looks up by
 * exact key.
 */
#include "PackSettings.h"

#include <fstream>

namespace host {

std::optional<PackSettings> PackSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    PackSettings settings;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos) {
            continue;
        }
        // Only the first equals sign splits, so pass=x=y gives the key pass and the value x=y; a
        // repeated key keeps its last value.
        settings.values_[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return settings;
}

std::string PackSettings::value(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

} // namespace host
