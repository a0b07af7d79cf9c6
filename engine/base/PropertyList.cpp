/*
 * Holds a property list as a tree of tagged values and converts it from and to XML. Reading goes
 * from parseFile to parse, which lets pugixml build a document, then readValue recurses through
 * readDict and readArray to build the tree. The first failure unwinds the whole recursion with an
 * empty optional and a message in `error`, which parse logs. Writing runs the other way:
 * writeValue appends nodes to a fresh document and StringWriter collects the saved text. A
 * dictionary keeps its keys and values in two parallel vectors, so entries stay in insertion order
 * and a lookup is a linear scan.
 */
#include "base/PropertyList.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <type_traits>

namespace bl {

PlistValue PlistValue::string(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::integer(int64_t i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = i;
    return v;
}

PlistValue PlistValue::real(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = d;
    return v;
}

PlistValue PlistValue::boolean(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    // Booleans share integer_ with integers, which lets asInt, asBool and asDouble read both types
    // through one field.
    v.integer_ = b ? 1 : 0;
    return v;
}

PlistValue PlistValue::data(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.type_ = Type::Data;
    v.bytes_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::array() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::dict() {
    // A default-constructed value already has type Dict, with no entries.
    return PlistValue();
}

double PlistValue::asDouble() const {
    switch (type_) {
    case Type::Real:
        return real_;
    case Type::Integer:
    case Type::Bool:
        return static_cast<double>(integer_);
    default:
        return 0;
    }
}

int64_t PlistValue::asInt() const {
    // Types without a number leave integer_ at 0, so a string or an array gives 0 here.
    if (type_ != Type::Real) {
        return integer_;
    }
    // Converting a real outside the integer range (or NaN) is undefined, so those saturate.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (std::isnan(real_)) {
        return 0;
    }
    // 2^63 is exact as a double but INT64_MAX is not, so the test has to be >= against 2^63.
    if (real_ >= kLimit) {
        return INT64_MAX;
    }
    // -2^63 itself fits in int64_t, hence the strict comparison. In range the cast truncates
    // toward zero: -2.7 gives -2.
    return real_ < -kLimit ? INT64_MIN : static_cast<int64_t>(real_);
}

bool PlistValue::asBool() const {
    return type_ == Type::Real ? real_ != 0 : integer_ != 0;
}

void PlistValue::push(PlistValue v) {
    // Meant for arrays only: on a dictionary it would add a value without a key, and find() and
    // writeValue() rely on equal indexes in keys_ and items_.
    items_.push_back(std::move(v));
}

void PlistValue::set(const std::string& key, PlistValue v) {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            // A repeated key keeps its first position and takes the newest value, so keys stay
            // unique.
            items_[i] = std::move(v);
            return;
        }
    }
    keys_.push_back(key);
    items_.push_back(std::move(v));
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) {
        return nullptr;
    }
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            // Points into items_, so the pointer is good only until this dictionary is next
            // changed or destroyed.
            return &items_[i];
        }
    }
    return nullptr;
}

double PlistValue::number(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    // A boolean is not a number here: <true/> with fallback 5 gives 5.
    return v && v->isNumber() ? v->asDouble() : fallback;
}

std::string PlistValue::text(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v && v->isString() ? v->asString() : fallback;
}

bool PlistValue::flag(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    // Numbers count as flags too, so <integer>1</integer> reads as true; a string gives the
    // fallback.
    return v && (v->type() == Type::Bool || v->isNumber()) ? v->asBool() : fallback;
}

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes at a time into 24 bits and emits four 6-bit digits. A short last group is
// filled with zero bits and marked with '='. The single byte 0x4D becomes 0x4D0000, whose digits
// 19 and 16 give "TQ==". Empty input gives an empty string.
std::string encodeBase64(const std::vector<uint8_t>& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = in[i] << 16;
        if (i + 1 < in.size()) {
            n |= in[i + 1] << 8;
        }
        if (i + 2 < in.size()) {
            n |= in[i + 2];
        }
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < in.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

// Collects 6 bits per character and emits three bytes for every fourth one. A character outside
// the alphabet makes the whole text invalid, while empty text decodes to zero bytes.
std::optional<std::vector<uint8_t>> decodeBase64(const char* text) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (const char* p = text; *p; ++p) {
        // Padding carries no bits, and line breaks and indentation are normal inside <data>. The
        // count left over at the end tells how many bytes the last group holds, so '=' is not
        // needed for that.
        if (*p == '=' || std::isspace(static_cast<unsigned char>(*p))) {
            continue;
        }
        const char* at = std::strchr(kBase64, *p);
        if (!at) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<uint32_t>(at - kBase64);
        if (++count == 4) {
            out.push_back((bits >> 16) & 0xff);
            out.push_back((bits >> 8) & 0xff);
            out.push_back(bits & 0xff);
            bits = 0;
            count = 0;
        }
    }
    // Two digits hold 12 bits, of which the low 4 are filler: "TQ" gives 19 * 64 + 16 = 1232, and
    // 1232 >> 4 is 77, the byte 0x4D. Three digits hold 18 bits, with 2 of filler.
    if (count == 2) {
        out.push_back((bits >> 4) & 0xff);
    } else if (count == 3) {
        out.push_back((bits >> 10) & 0xff);
        out.push_back((bits >> 2) & 0xff);
    } else if (count == 1) {
        // One digit has only 6 bits, too few for a byte, so the text was cut short.
        return std::nullopt;
    }
    return out;
}

// Deeper nesting is a hostile file, not data: reading it would overflow the stack.
constexpr int kMaxDepth = 128;

// Reads one value element at a nesting depth; on failure sets `error` to what was wrong.
std::optional<PlistValue> readValue(const pugi::xml_node& node, std::string& error, int depth);

// Consumes the children in pairs, a <key> and the next element after it, skipping text and other
// nodes that are not elements. One bad entry fails the whole dictionary.
std::optional<PlistValue> readDict(const pugi::xml_node& node, std::string& error, int depth) {
    PlistValue dict = PlistValue::dict();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(child.name(), "key") != 0) {
            error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
            return std::nullopt;
        }
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) {
            valueNode = valueNode.next_sibling();
        }
        if (!valueNode) {
            error = std::string("key '") + child.text().get() + "' has no value";
            return std::nullopt;
        }
        std::optional<PlistValue> value = readValue(valueNode, error, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        // The key text is still read from `child`, so this has to come before `child` moves on to
        // the value.
        dict.set(child.text().get(), std::move(*value));
        // Leaves the loop's own step to go past the value; otherwise the value would be taken for
        // the next key.
        child = valueNode;
    }
    return dict;
}

std::optional<PlistValue> readArray(const pugi::xml_node& node, std::string& error, int depth) {
    PlistValue array = PlistValue::array();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::optional<PlistValue> value = readValue(child, error, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        array.push(std::move(*value));
    }
    return array;
}

// Accepts a number with whitespace around it and an optional leading '+', which from_chars itself
// refuses. The whole remaining text must be used up, so "12abc" and blank text fail, and `out`
// then holds nothing to rely on.
template <class T> bool parseNumber(const char* text, T& out) {
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    const char* end = text + std::strlen(text);
    while (end > text && std::isspace(static_cast<unsigned char>(end[-1]))) {
        --end;
    }
    if (*text == '+') {
        ++text;
    }
#ifndef __cpp_lib_to_chars
    // The browser build's C++ library reads only integers with from_chars.
    if constexpr (std::is_floating_point_v<T>) {
        std::string copy(text, end);
        char* stop = nullptr;
        out = static_cast<T>(std::strtod(copy.c_str(), &stop));
        // strtod skips leading whitespace by itself, so the first character is checked to refuse
        // text such as "+ 5", as from_chars does.
        return !copy.empty() && stop == copy.c_str() + copy.size() &&
               !std::isspace(static_cast<unsigned char>(copy[0]));
    } else
#endif
    {
        auto [ptr, ec] = std::from_chars(text, end, out);
        // A value too large for T sets ec, so 9223372036854775808 is refused as an int64_t instead
        // of being clamped.
        return ec == std::errc() && ptr == end && end > text;
    }
}

std::optional<PlistValue> readValue(const pugi::xml_node& node, std::string& error, int depth) {
    const char* name = node.name();
    // An element without text gives "" rather than null: an empty <string> or <data> is valid, an
    // empty <integer> or <real> is an error.
    const char* text = node.text().get();
    // Checked before going into any children. The root is at depth 0, so depth 128 is still read
    // and depth 129 fails.
    if (depth > kMaxDepth) {
        error = "nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return std::nullopt;
    }
    if (!std::strcmp(name, "dict")) {
        return readDict(node, error, depth);
    }
    if (!std::strcmp(name, "array")) {
        return readArray(node, error, depth);
    }
    if (!std::strcmp(name, "string")) {
        return PlistValue::string(text);
    }
    if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
        return PlistValue::boolean(name[0] == 't');
    }
    if (!std::strcmp(name, "integer")) {
        int64_t v = 0;
        if (parseNumber(text, v)) {
            return PlistValue::integer(v);
        }
        error = std::string("bad integer '") + text + "'";
        return std::nullopt;
    }
    if (!std::strcmp(name, "real")) {
        double v = 0;
        if (parseNumber(text, v)) {
            return PlistValue::real(v);
        }
        error = std::string("bad real '") + text + "'";
        return std::nullopt;
    }
    if (!std::strcmp(name, "data")) {
        if (auto bytes = decodeBase64(text)) {
            return PlistValue::data(std::move(*bytes));
        }
        error = "bad base64 in <data>";
        return std::nullopt;
    }
    error = std::string("unknown element <") + name + ">";
    return std::nullopt;
}

// Appends one element for `v` under `parent` and recurses for containers, mirroring what readValue
// accepts.
void writeValue(const PlistValue& v, pugi::xml_node parent) {
    switch (v.type()) {
    case PlistValue::Type::String:
        parent.append_child("string").text().set(v.asString().c_str());
        break;
    case PlistValue::Type::Integer:
        parent.append_child("integer").text().set(static_cast<long long>(v.asInt()));
        break;
    case PlistValue::Type::Real: {
        char buf[40];
        // 17 significant digits are enough to get the same double back when read: 0.1 is written
        // as 0.10000000000000001. The longest result, with sign, point and exponent, stays well
        // below 40 characters.
        std::snprintf(buf, sizeof buf, "%.17g", v.asDouble());
        parent.append_child("real").text().set(buf);
        break;
    }
    case PlistValue::Type::Bool:
        // The element name is the value; there is no text to write.
        parent.append_child(v.asBool() ? "true" : "false");
        break;
    case PlistValue::Type::Data:
        parent.append_child("data").text().set(encodeBase64(v.asData()).c_str());
        break;
    case PlistValue::Type::Array: {
        pugi::xml_node array = parent.append_child("array");
        for (const PlistValue& item : v.items()) {
            writeValue(item, array);
        }
        break;
    }
    case PlistValue::Type::Dict: {
        pugi::xml_node dict = parent.append_child("dict");
        for (size_t i = 0; i < v.size(); ++i) {
            // The reader expects each key directly before its value, so the two are appended in
            // turn.
            dict.append_child("key").text().set(v.keys()[i].c_str());
            writeValue(v.items()[i], dict);
        }
        break;
    }
    }
}

// Receives the saved document from pugixml, possibly in several chunks, and joins them in order.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

} // namespace

namespace PropertyList {

std::optional<PlistValue> parse(const void* xml, size_t size, const std::string& sourceName) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        logf(LogLevel::Error, "property list %s: XML error at byte %ld: %s", sourceName.c_str(),
             static_cast<long>(parsed.offset), parsed.description());
        return std::nullopt;
    }
    pugi::xml_node plist = doc.child("plist");
    // A missing <plist> gives a null node, on which find_child also returns null, so both cases
    // end in the error below. Only the first element inside <plist> is read.
    pugi::xml_node root =
        plist.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!root) {
        logf(LogLevel::Error, "property list %s: no <plist> element with a value", sourceName.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<PlistValue> value = readValue(root, error, 0);
    if (!value) {
        logf(LogLevel::Error, "property list %s: %s", sourceName.c_str(), error.c_str());
    }
    return value;
}

std::optional<PlistValue> parseFile(const std::string& filename) {
    std::optional<std::vector<uint8_t>> bytes = FileUtils::instance().readData(filename);
    if (!bytes) {
        logf(LogLevel::Error, "property list %s: cannot read the file", filename.c_str());
        return std::nullopt;
    }
    return parse(bytes->data(), bytes->size(), filename);
}

std::string write(const PlistValue& root) {
    pugi::xml_document doc;
    // Nodes are saved in the order they are appended, and XML needs the declaration first, then
    // the doctype, then the root element.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node doctype = doc.append_child(pugi::node_doctype);
    doctype.set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(root, plist);
    StringWriter writer;
    doc.save(writer, "  ");
    return writer.out;
}

} // namespace PropertyList

} // namespace bl
