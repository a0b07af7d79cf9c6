#pragma once
// Property lists in Apple's XML syntax: a small value tree (dictionaries,
// arrays, strings, integers, reals, booleans, data) with a reader and a writer.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bl {

class PlistValue {
  public:
    enum class Type { String, Integer, Real, Bool, Data, Array, Dict };

    PlistValue() = default;
    /// Value constructors, one per leaf type.
    static PlistValue string(std::string s);
    static PlistValue integer(int64_t v);
    static PlistValue real(double v);
    static PlistValue boolean(bool v);
    static PlistValue data(std::vector<uint8_t> bytes);
    static PlistValue array();
    static PlistValue dict();

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    /// True for integers and reals.
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    /// The number as a double (integers convert, booleans give 0 or 1, others 0).
    double asDouble() const;
    /// The number as an integer (reals truncate, saturating outside the int64 range; NaN gives 0).
    int64_t asInt() const;
    /// The boolean (numbers: non-zero is true).
    bool asBool() const;
    /// The text of a string, empty for other types.
    const std::string& asString() const { return text_; }
    /// The bytes of a data value.
    const std::vector<uint8_t>& asData() const { return bytes_; }

    /// Elements of an array, or the values of a dictionary in key order of the file.
    const std::vector<PlistValue>& items() const { return items_; }
    /// Keys of a dictionary, parallel to items().
    const std::vector<std::string>& keys() const { return keys_; }
    /// Number of elements or entries.
    size_t size() const { return items_.size(); }

    /// Appends to an array.
    void push(PlistValue v);
    /// Sets a dictionary entry, replacing an existing key.
    void set(const std::string& key, PlistValue v);
    /// Looks up a dictionary entry; null when absent or not a dictionary.
    const PlistValue* find(const std::string& key) const;
    /// A dictionary entry as a number, or the fallback when absent or not a number.
    double number(const std::string& key, double fallback = 0) const;
    /// A dictionary entry as a string, or the fallback.
    std::string text(const std::string& key, const std::string& fallback = "") const;
    /// A dictionary entry as a boolean, or the fallback.
    bool flag(const std::string& key, bool fallback = false) const;

  private:
    Type type_ = Type::Dict;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;
};

namespace PropertyList {

/// Parses an XML property list; logs an error naming `sourceName` and returns nothing when malformed.
std::optional<PlistValue> parse(const void* xml, size_t size, const std::string& sourceName);
/// Reads and parses a file found through FileUtils; logs and returns nothing when missing or malformed.
std::optional<PlistValue> parseFile(const std::string& filename);
/// Writes a value as a complete XML property list document.
std::string write(const PlistValue& root);

} // namespace PropertyList

} // namespace bl
