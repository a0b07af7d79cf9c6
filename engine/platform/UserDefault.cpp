/*
 * Holds typed settings in a map that is loaded once and written back as a whole. Setters change
 * only memory and mark the store dirty; flush, called directly or by the destructor, writes the
 * file and clears the mark.
 */
#include "platform/UserDefault.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

#include <memory>

namespace bl {

namespace {

std::unique_ptr<UserDefault>& storage() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

} // namespace

UserDefault& UserDefault::instance() {
    std::unique_ptr<UserDefault>& store = storage();
    if (!store) {
        // The path is fixed here, so the writable folder must be set before the first use; moving
        // it later does not move an open store.
        store.reset(new UserDefault(FileUtils::instance().writableFolder() + "UserDefault.xml"));
    }
    return *store;
}

void UserDefault::destroyInstance() {
    storage().reset();
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    if (!FileUtils::instance().isFileExist(path_)) {
        return;
    }
    std::optional<PlistValue> root = PropertyList::parseFile(path_);
    if (!root || !root->isDict()) {
        logf(LogLevel::Error, "key-value store %s is unreadable; starting empty", path_.c_str());
        return;
    }
    for (size_t i = 0; i < root->size(); ++i) {
        // If the file repeats a key, the last value wins.
        values_[root->keys()[i]] = root->items()[i];
    }
}

UserDefault::~UserDefault() {
    // A store that was only read never rewrites its file.
    if (dirty_) {
        flush();
    }
}

// The type must match exactly: an integer stored under a key is not found by getFloatForKey, which
// then returns its fallback. The pointer refers into the map and is used at once by the getters.
const PlistValue* UserDefault::find(const std::string& key, PlistValue::Type type) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type() == type ? &it->second : nullptr;
}

float UserDefault::getFloatForKey(const std::string& key, float fallback) const {
    const PlistValue* v = find(key, PlistValue::Type::Real);
    return v ? static_cast<float>(v->asDouble()) : fallback;
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback) const {
    const PlistValue* v = find(key, PlistValue::Type::Integer);
    return v ? static_cast<int>(v->asInt()) : fallback;
}

bool UserDefault::getBoolForKey(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key, PlistValue::Type::Bool);
    return v ? v->asBool() : fallback;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key, PlistValue::Type::String);
    return v ? v->asString() : fallback;
}

void UserDefault::set(const std::string& key, PlistValue value) {
    values_[key] = std::move(value);
    dirty_ = true;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, PlistValue::real(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, PlistValue::integer(value));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, PlistValue::boolean(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, PlistValue::string(value));
}

bool UserDefault::flush() {
    PlistValue root = PlistValue::dict();
    for (const auto& [key, value] : values_) {
        root.set(key, value);
    }
    std::string xml = PropertyList::write(root);
    if (!FileUtils::writeFileAtomically(path_, xml.data(), xml.size())) {
        // The store stays dirty, so a later flush or the destructor tries again.
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace bl
