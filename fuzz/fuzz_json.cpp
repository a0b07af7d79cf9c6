// The JSON writer: the input drives a well-formed sequence of writes; the text must parse back with
// a strict reader of our own into exactly what was written, strings with invalid UTF-8 turned into
// U+FFFD byte by byte.

#include "FuzzSupport.h"
#include "JsonWriter.h"

#include <cmath>
#include <fuzzer/FuzzedDataProvider.h>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Length of the well-formed UTF-8 sequence at text[i], 0 when there is none (Unicode table 3-7).
size_t sequenceAt(std::string_view text, size_t i) {
    // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end
    // of the text fails the tail checks.
    const auto at = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = at(i);
    const auto tail = [&](size_t k, unsigned low = 0x80, unsigned high = 0xBF) {
        return at(i + k) >= low && at(i + k) <= high;
    };
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. A lone
    // continuation byte falls through to 0 as well.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return tail(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // Only the second byte has a narrowed range: after E0 it must be at least A0, or the code
        // would fit two bytes, and after ED at most 9F, which shuts out surrogates such as ED A0
        // 80 (U+D800).
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return tail(1, low, high) && tail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // The same narrowing for four bytes: F0 needs 90 or more to reach U+10000, F4 allows 8F at
        // most to stay within U+10FFFF.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return tail(1, low, high) && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

// What a string reads back as: well-formed sequences kept, every other byte U+FFFD.
std::string expectedText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceAt(text, i);
        // A bad byte costs one replacement and one step, so the bytes after it are tried afresh:
        // E2 82 41 becomes two U+FFFD and an A.
        out += length ? text.substr(i, length) : "\xEF\xBF\xBD";
        i += length ? length : 1;
    }
    return out;
}

// Appends one code point in its shortest form, six bits per trailing byte: 0x20AC gives E2 82 AC.
// Surrogates are not caught here; Reader::string() rejects lone ones and joins pairs before
// calling.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6), out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | code >> 12), out += char(0x80 | (code >> 6 & 0x3F)),
            out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | code >> 18), out += char(0x80 | (code >> 12 & 0x3F));
        out += char(0x80 | (code >> 6 & 0x3F)), out += char(0x80 | (code & 0x3F));
    }
}

// A strict reader of the JSON grammar (RFC 8259) that records every scalar it meets, in order.
struct Reader {
    std::string_view text;
    size_t at = 0;
    // Object keys are recorded too, as "k:" entries, so a key cannot pass for a string value.
    std::vector<std::string> tokens; // "s:" strings, "n:" numbers, "b:" booleans, "null", "{", "}", "[", "]"

    void spaces() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
            ++at;
        }
    }
    // Moves on only when the whole word matches, so callers can try one alternative after another.
    bool literal(std::string_view word) {
        if (text.substr(at, word.size()) != word) {
            return false;
        }
        at += word.size();
        return true;
    }
    // Reads exactly four hex digits of either case: 00e9 builds up to 14 * 16 + 9 = 233. On
    // failure the position stays at the offending character, and the callers give up.
    bool hex4(uint32_t& code) {
        code = 0;
        for (int k = 0; k < 4; ++k, ++at) {
            if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) {
                return false;
            }
            const char h = char(std::tolower(static_cast<unsigned char>(text[at])));
            code = code * 16 + uint32_t(h <= '9' ? h - '0' : h - 'a' + 10);
        }
        return true;
    }
    // Appends the decoded text, escapes turned into UTF-8, so the result compares directly with
    // expectedText().
    bool string(std::string& out) {
        if (!literal("\"")) {
            return false;
        }
        while (at < text.size() && text[at] != '"') {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c < 0x20) {
                return false;
            }
            if (c != '\\') {
                // Raw bytes must be well-formed here, so a writer that copied invalid input
                // through unchanged would fail the parse.
                const size_t length = sequenceAt(text, at);
                if (!length) {
                    return false;
                }
                out += text.substr(at, length);
                at += length;
                continue;
            }
            ++at;
            if (at >= text.size()) {
                return false;
            }
            const char e = text[at++];
            // The two tables match by position: n is at index 5 in the first, the line feed at
            // index 5 in the second.
            const std::string_view simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
            if (const size_t k = simple.find(e); k != std::string_view::npos) {
                out += meaning[k];
                continue;
            }
            uint32_t code = 0;
            if (e != 'u' || !hex4(code)) {
                return false;
            }
            if (code >= 0xD800 && code <= 0xDBFF) {
                uint32_t low = 0;
                if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                    return false;
                }
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                return false;
            }
            appendUtf8(out, code);
        }
        return literal("\"");
    }
    bool number() {
        const size_t start = at;
        literal("-");
        // A leading zero takes one digit only: 012 reads as 0 and leaves 12 behind, which the
        // caller then rejects.
        if (literal("0")) {
        } else if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                ++at;
            }
        } else {
            return false;
        }
        const auto digits = [&] {
            const size_t first = at;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                ++at;
            }
            return at > first;
        };
        if (literal(".") && !digits()) {
            return false;
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
                ++at;
            }
            if (!digits()) {
                return false;
            }
        }
        // The token keeps the number as spelled, so integers are compared digit for digit and no
        // 64-bit value is rounded through a double.
        tokens.push_back("n:" + std::string(text.substr(start, at - start)));
        return true;
    }
    bool value(int depth) {
        spaces();
        // Bounds the recursion. The driver below opens at most 65 containers, the outer array and
        // one per step, so its own text stays far under the limit.
        if (depth > 1000 || at >= text.size()) {
            return false;
        }
        const char c = text[at];
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            tokens.push_back(std::string(1, c));
            ++at;
            spaces();
            // An empty container is settled before the loop, because inside it an item must follow
            // each comma: [1,] fails when value() meets the bracket.
            if (literal(std::string_view(&close, 1))) {
                tokens.push_back(std::string(1, close));
                return true;
            }
            for (;;) {
                if (c == '{') {
                    std::string key;
                    spaces();
                    if (!string(key)) {
                        return false;
                    }
                    tokens.push_back("k:" + key);
                    spaces();
                    if (!literal(":")) {
                        return false;
                    }
                }
                if (!value(depth + 1)) {
                    return false;
                }
                spaces();
                if (literal(",")) {
                    continue;
                }
                if (!literal(std::string_view(&close, 1))) {
                    return false;
                }
                tokens.push_back(std::string(1, close));
                return true;
            }
        }
        if (c == '"') {
            std::string s;
            if (!string(s)) {
                return false;
            }
            tokens.push_back("s:" + s);
            return true;
        }
        if (literal("true") || literal("false")) {
            // The position is already past the word, so two back is the u of true or the s of
            // false.
            tokens.push_back(text[at - 2] == 'u' ? "b:1" : "b:0");
            return true;
        }
        if (literal("null")) {
            tokens.push_back("null");
            return true;
        }
        return number();
    }
    bool document() {
        if (!value(0)) {
            return false;
        }
        spaces();
        return at == text.size();
    }
};

} // namespace

// Makes each writer call side by side with the token it should read back as, then parses the text
// and compares the two lists. The outer array stays open for the whole loop, so there is a current
// container at every step.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    host::JsonWriter writer;
    std::vector<std::string> expected;
    std::vector<double> numbers; // expected values of "n:" tokens, in order
    std::vector<char> open;      // '{' or '[' per open container
    writer.beginArray();
    expected.push_back("[");
    open.push_back('[');
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        if (open.back() == '{') {
            const std::string key = input.ConsumeRandomLengthString(16);
            writer.key(key);
            expected.push_back("k:" + expectedText(key));
        }
        // If the key used up the input this yields 0 and opens an object, so even then the key
        // gets its value.
        switch (input.ConsumeIntegralInRange(0, 8)) {
        case 0:
            writer.beginObject(), expected.push_back("{"), open.push_back('{');
            continue;
        case 1:
            writer.beginArray(), expected.push_back("["), open.push_back('[');
            continue;
        case 2: {
            const std::string text = input.ConsumeRandomLengthString(64);
            writer.value(text);
            expected.push_back("s:" + expectedText(text));
            break;
        }
        case 3: {
            const bool flag = input.ConsumeBool();
            writer.value(flag);
            expected.push_back(flag ? "b:1" : "b:0");
            break;
        }
        case 4: {
            const int64_t number = input.ConsumeIntegral<int64_t>();
            writer.value(number);
            expected.push_back("n:" + std::to_string(number));
            break;
        }
        case 5: {
            const uint64_t number = input.ConsumeIntegral<uint64_t>();
            writer.value(number);
            expected.push_back("n:" + std::to_string(number));
            break;
        }
        case 6: {
            const double number = input.ConsumeFloatingPoint<double>();
            writer.value(number);
            // The spelling of a finite number is left to the writer, so "d" only marks the place
            // and the value itself waits in numbers.
            expected.push_back(std::isfinite(number) ? "d" : "null");
            if (std::isfinite(number)) {
                numbers.push_back(number);
            }
            break;
        }
        case 7: {
            const float number = input.ConsumeFloatingPoint<float>();
            writer.value(number);
            expected.push_back(std::isfinite(number) ? "f" : "null");
            if (std::isfinite(number)) {
                numbers.push_back(double(number));
            }
            break;
        }
        default:
            writer.null();
            expected.push_back("null");
            break;
        }
        // Closes a random number of containers but spares the outer array. Once the input has run
        // out ConsumeBool() gives false, which ends the loop.
        while (open.size() > 1 && input.ConsumeBool()) {
            expected.push_back(open.back() == '{' ? "}" : "]");
            open.back() == '{' ? writer.endObject() : writer.endArray();
            open.pop_back();
        }
    }
    while (!open.empty()) {
        expected.push_back(open.back() == '{' ? "}" : "]");
        open.back() == '{' ? writer.endObject() : writer.endArray();
        open.pop_back();
    }
    Reader reader{writer.text(), 0, {}};
    FUZZ_CHECK(reader.document());
    // The sizes must agree before the loop below may index both lists with i.
    FUZZ_CHECK(reader.tokens.size() == expected.size());
    size_t number = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == "d" || expected[i] == "f") {
            const double value = numbers[number++];
            FUZZ_CHECK(reader.tokens[i].starts_with("n:"));
            const char* written = reader.tokens[i].c_str() + 2;
            // A float is read back as a float: 0.1f may be written as 0.1, which as a double
            // differs from the widened 0.1f.
            FUZZ_CHECK(expected[i] == "f" ? std::strtof(written, nullptr) == float(value)
                                          : std::strtod(written, nullptr) == value);
            continue;
        }
        FUZZ_CHECK(reader.tokens[i] == expected[i]);
    }
    return 0;
}
