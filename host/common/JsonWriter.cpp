/*
 * Writes JSON text piece by piece into one string, placing the commas itself. Keys, values and
 * opening brackets go through separate(), which consults a stack with one flag per open container
 * and a flag for a key still awaiting its value. Callers must balance opening and closing calls
 * and write a key before each value in an object, as nothing here checks it.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace host {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, as the byte reader does no bounds check of its own.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 a three-byte
    // sequence must reach.
    return code < minimum || code > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

std::string JsonWriter::quote(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(text, i);
            out += length ? text.substr(i, length) : std::string_view("\xEF\xBF\xBD");
            // Skipping just one bad byte lets a valid character right after it survive.
            i += length ? length : 1;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

// A value after a key takes no comma and only clears the flag. Otherwise a comma goes before every
// item but the first: in [1,2] the 1 sets the array's flag and the 2 finds it set.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back()) {
            out_ += ',';
        }
        hasItems_.back() = true;
    }
}

JsonWriter& JsonWriter::open(char bracket) {
    separate();
    out_ += bracket;
    hasItems_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    // Needs a container to be open, since popping an empty stack is undefined. The parent's flag
    // was already set when this container was opened, so its next item gets a comma.
    hasItems_.pop_back();
    out_ += bracket;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    out_ += quote(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out_ += quote(text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

template <typename Number> JsonWriter& JsonWriter::writeNumber(Number number) {
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(number)) {
            // Leaves before separate() is called, because null() calls it itself and a second call
            // would add a stray comma.
            return null();
        }
    }
    separate();
    char text[32];
#ifndef __cpp_lib_to_chars
    // The browser build's C++ library writes only integers with to_chars: the shortest %g that reads back.
    if constexpr (std::is_floating_point_v<Number>) {
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, double(number));
            // Seventeen significant digits are enough for any double, so the last round needs no
            // check; 0.1 already stops after one digit.
            if (digits == 17 || std::strtod(text, nullptr) == double(number)) {
                break;
            }
        }
        out_ += text;
    } else
#endif
    {
        // to_chars adds no terminating zero, so the text is appended up to the returned end.
        const auto end = std::to_chars(text, text + sizeof text, number).ptr;
        out_.append(text, end);
    }
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    return writeNumber(number);
}

JsonWriter& JsonWriter::value(uint64_t number) {
    return writeNumber(number);
}

JsonWriter& JsonWriter::value(float number) {
    return writeNumber(number);
}

JsonWriter& JsonWriter::value(double number) {
    return writeNumber(number);
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

} // namespace host
