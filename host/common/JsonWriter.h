#pragma once
// A small streaming JSON writer: keys, values, nested objects and arrays, with
// commas placed for the caller and strings escaped (invalid UTF-8 becomes U+FFFD).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class JsonWriter {
  public:
    /// Opens an object (as a value, or after key()).
    JsonWriter& beginObject() { return open('{'); }
    /// Closes the innermost object.
    JsonWriter& endObject() { return close('}'); }
    /// Opens an array.
    JsonWriter& beginArray() { return open('['); }
    /// Closes the innermost array.
    JsonWriter& endArray() { return close(']'); }
    /// Writes the key of the next member of the current object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(int64_t(number)); }
    JsonWriter& value(uint64_t number);
    /// Shortest text that reads back as the same float; non-finite numbers become null.
    JsonWriter& value(float number);
    /// Shortest text that reads back as the same double; non-finite numbers become null.
    JsonWriter& value(double number);
    JsonWriter& null();

    /// key(name) then value(v).
    template <typename T> JsonWriter& member(std::string_view name, const T& v) { return key(name).value(v); }

    /// The text written so far.
    const std::string& text() const { return out_; }

    /// The text as a JSON string literal, quotes included.
    static std::string quote(std::string_view text);

  private:
    void separate();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    /// Integers exactly; floating-point numbers as the shortest text that reads back the same, or null.
    template <typename Number> JsonWriter& writeNumber(Number number);

    std::string out_;
    std::vector<bool> hasItems_; // one entry per open object or array
    bool afterKey_ = false;
};

} // namespace host
