#pragma once
// The resource archive's password is a setting that comes with the packaged
// assets ("pack.settings", key=value lines), never a literal in the code.

#include <string>

/// Name of the settings file, found through the file search paths.
inline constexpr const char* kPackSettingsFile = "pack.settings";
/// Key of the archive password in the settings file.
inline constexpr const char* kArchivePasswordKey = "archive_password";

/// The archive password from the settings file; empty (with a log line) when there is none.
std::string archivePassword();

/// The value of a key in key=value lines; empty when the key is absent.
std::string settingValue(const std::string& settings, const std::string& key);
