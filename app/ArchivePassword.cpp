/*
 * Reads the settings file through the search paths and picks the password out of its lines. A
 * missing file and an absent or empty value both give an empty string, each with its own warning.
 */
#include "app/ArchivePassword.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

#include <sstream>

std::string settingValue(const std::string& settings, const std::string& key) {
    std::istringstream lines(settings);
    std::string line;
    while (std::getline(lines, line)) {
        // Files with CRLF line ends would otherwise leave a carriage return on the value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t equals = line.find('=');
        // The whole text before the first '=' must equal the key, so "k=a=b" gives "a=b" for "k".
        if (equals != std::string::npos && line.compare(0, equals, key) == 0) {
            return line.substr(equals + 1);
        }
    }
    return {};
}

std::string archivePassword() {
    const auto data = bl::FileUtils::instance().readData(kPackSettingsFile);
    if (!data) {
        bl::logf(bl::LogLevel::Warning, "%s not found: the archive is requested without a password",
                 kPackSettingsFile);
        return {};
    }
    const std::string password = settingValue(std::string(data->begin(), data->end()), kArchivePasswordKey);
    if (password.empty()) {
        bl::logf(bl::LogLevel::Warning, "%s has no %s", kPackSettingsFile, kArchivePasswordKey);
    }
    return password;
}
