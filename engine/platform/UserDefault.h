#pragma once
// The persistent key-value store: floats, integers, booleans and strings,
// kept in memory and written as a property list in the writable folder.

#include "base/PropertyList.h"

#include <map>
#include <string>

namespace bl {

class UserDefault {
  public:
    /// The process-wide store, read from its file on first use.
    static UserDefault& instance();
    /// Writes pending changes and forgets the store; the next instance() reads the file again.
    static void destroyInstance();

    /// Values by key; the fallback when the key is absent or holds another type.
    float getFloatForKey(const std::string& key, float fallback = 0) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback = "") const;

    /// Sets a value in memory; flush() makes it persistent.
    void setFloatForKey(const std::string& key, float value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Writes the store atomically (temporary file, fsync, rename); false when the write failed.
    bool flush();
    /// The file the store lives in.
    const std::string& filePath() const { return path_; }

    ~UserDefault();

  private:
    explicit UserDefault(std::string path);
    void set(const std::string& key, PlistValue value);
    const PlistValue* find(const std::string& key, PlistValue::Type type) const;

    std::string path_;
    std::map<std::string, PlistValue> values_;
    bool dirty_ = false;
};

} // namespace bl
