/*
 * Checks the exact text JsonWriter builds: nesting and commas, escaped strings, and numbers that
 * JSON has no form for.
 */
#include "JsonWriter.h"

#include <cmath>
#include <gtest/gtest.h>

using host::JsonWriter;

// The float 0.1f must come out as 0.1 and not with the extra digits it gains as a double, and 1 <<
// 40 must keep all its digits, 1099511627776, which needs more than 32 bits.
TEST(JsonWriter, NestsObjectsAndArraysWithCommas) {
    JsonWriter json;
    json.beginObject()
        .member("time", 1.5)
        .member("frame", 90)
        .key("nodes")
        .beginArray()
        .beginObject()
        .member("visible", true)
        .member("scale_x", 0.1f)
        .key("children")
        .beginArray()
        .endArray()
        .endObject()
        .value("x")
        .null()
        .endArray()
        .member("big", uint64_t(1) << 40)
        .endObject();
    EXPECT_EQ(json.text(),
              R"({"time":1.5,"frame":90,"nodes":[{"visible":true,"scale_x":0.1,"children":[]},"x",null],)"
              R"("big":1099511627776})");
}

TEST(JsonWriter, EscapesStringsAndKeepsOnlyValidUtf8) {
    EXPECT_EQ(JsonWriter::quote("a\"b\\c\nd\te\x01"), R"("a\"b\\c\nd\te\u0001")");
    EXPECT_EQ(JsonWriter::quote("caf\xC3\xA9 \xE2\x9C\xA8"), "\"caf\xC3\xA9 \xE2\x9C\xA8\"");
    // A byte that cannot start a character and a sequence cut off at the end each become one
    // U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(JsonWriter::quote("bad \xFF end \xC3"), "\"bad \xEF\xBF\xBD end \xEF\xBF\xBD\"");
    // These three bytes would encode a surrogate, U+D800, which UTF-8 forbids; each byte is
    // replaced on its own, giving three marks.
    EXPECT_EQ(JsonWriter::quote("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST(JsonWriter, NonFiniteNumbersBecomeNull) {
    JsonWriter json;
    json.beginArray().value(std::nan("")).value(INFINITY).value(-0.0f).endArray();
    EXPECT_EQ(json.text(), "[null,null,-0]");
}
