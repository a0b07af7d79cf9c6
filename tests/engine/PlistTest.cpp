/*
 * Feeds property list text to the parser and checks the values read, the inputs refused and the
 * round trip through the writer. parseText() gives every input the same file name, and
 * loggedErrorNaming() looks for one log line that holds both that name and a given fragment. The
 * log is shared and keeps old lines, so tests that expect an error clear it before parsing.
 */
#include "base/Log.h"
#include "base/PropertyList.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using bl::PlistValue;

// The length is passed along with the pointer, so an empty text arrives as a length of 0. An empty
// result means that the input was refused.
std::optional<PlistValue> parseText(const std::string& xml) {
    return bl::PropertyList::parse(xml.data(), xml.size(), "test.plist");
}

bool loggedErrorNaming(const std::string& fragment) {
    for (const std::string& line : bl::Log::lines()) {
        if (line.find("test.plist") != std::string::npos && line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(Plist, ReadsEveryValueType) {
    auto root = parseText(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>top_1.png</string>
  <key>count</key><integer>-42</integer>
  <key>ratio</key><real>0.25</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>bytes</key><data>aGVsbG8=</data>
  <key>list</key><array><integer>1</integer><string> </string><dict/></array>
</dict></plist>)");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isDict());
    EXPECT_EQ(root->text("name"), "top_1.png");
    EXPECT_EQ(root->find("count")->asInt(), -42);
    EXPECT_DOUBLE_EQ(root->number("ratio"), 0.25);
    EXPECT_TRUE(root->flag("yes"));
    // The default of true tells a stored false apart from a missing entry, which would give true.
    EXPECT_FALSE(root->flag("no", true));
    const auto& bytes = root->find("bytes")->asData();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    const PlistValue* list = root->find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->size(), 3u);
    // Blanks inside a string element are content and must survive, while the line breaks and
    // indents between elements are skipped.
    EXPECT_EQ(list->items()[1].asString(), " ");
    EXPECT_TRUE(list->items()[2].isDict());
    EXPECT_EQ(root->number("absent", 7), 7);
    // Sorted keys would start with "bytes"; getting "name" first shows that the document's order
    // is kept.
    EXPECT_EQ(root->keys().front(), "name");
}

TEST(Plist, MalformedInputLogsAnErrorWithTheFileNameAndGivesNothing) {
    // Each input breaks one rule, and the second field is the part of the error message that names
    // it.
    struct Case {
        const char* xml;
        const char* logged;
    } cases[] = {
        {"<plist><dict><key>a</key><string>x</string>", "XML error"},
        {"<plist><dict><key>a</key></dict></plist>", "has no value"},
        {"<plist><dict><string>x</string></dict></plist>", "expected <key>"},
        {"<plist><dict><key>a</key><integer>12x</integer></dict></plist>", "bad integer"},
        {"<plist><dict><key>a</key><real>one</real></dict></plist>", "bad real"},
        {"<plist><dict><key>a</key><date>2020</date></dict></plist>", "unknown element"},
        {"<notaplist/>", "no <plist>"},
        {"", "XML error"},
    };
    for (const Case& c : cases) {
        bl::Log::clear();
        EXPECT_FALSE(parseText(c.xml)) << c.xml;
        EXPECT_TRUE(loggedErrorNaming(c.logged)) << c.xml;
    }
}

TEST(Plist, RealsPastTheIntegerRangeSaturateAsIntegers) {
    auto root = parseText("<plist><array><real>1e300</real><real>-1e300</real><real>nan</real>"
                          "<real>-2.9</real></array></plist>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->size(), 4u);
    // Casting 1e300 or NaN straight to a 64-bit integer is undefined in C++, so asInt() has to
    // clamp to the nearest limit and turn NaN into 0. The last value, -2.9, is cut toward zero to
    // -2 rather than rounded to -3.
    EXPECT_EQ(root->items()[0].asInt(), INT64_MAX);
    EXPECT_EQ(root->items()[1].asInt(), INT64_MIN);
    EXPECT_EQ(root->items()[2].asInt(), 0);
    EXPECT_EQ(root->items()[3].asInt(), -2);
}

TEST(Plist, NestingPastTheLimitIsRefusedInsteadOfOverflowingTheStack) {
    // Opens and closes the same number of arrays, so the text is well formed at any depth and only
    // the depth can cause a refusal.
    const auto nested = [](size_t levels) {
        std::string xml = "<plist>";
        for (size_t i = 0; i < levels; ++i) {
            xml += "<array>";
        }
        for (size_t i = 0; i < levels; ++i) {
            xml += "</array>";
        }
        return xml + "</plist>";
    };
    EXPECT_TRUE(parseText(nested(100)));
    bl::Log::clear();
    EXPECT_FALSE(parseText(nested(200000)));
    EXPECT_TRUE(loggedErrorNaming("nested more than"));
}

TEST(Plist, WrittenDocumentReadsBackTheSameValues) {
    PlistValue root = PlistValue::dict();
    root.set("float", PlistValue::real(0.1f));
    root.set("int", PlistValue::integer(1234567890123));
    root.set("flag", PlistValue::boolean(true));
    // Holds characters with a meaning in XML, which the writer must escape for the text to parse
    // again.
    root.set("text", PlistValue::string("a <b> & \"c\""));
    root.set("bytes", PlistValue::data({0, 1, 2, 255}));
    PlistValue array = PlistValue::array();
    array.push(PlistValue::integer(3));
    root.set("array", array);
    // Setting a key a second time replaces its value, so the document keeps 6 entries, not 7, and
    // reads back 5.
    root.set("int", PlistValue::integer(5));

    std::string xml = bl::PropertyList::write(root);
    auto back = parseText(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 6u);
    // The value must return as exactly the same float, so the writer has to print enough digits.
    EXPECT_EQ(static_cast<float>(back->number("float")), 0.1f);
    EXPECT_EQ(back->find("int")->asInt(), 5);
    EXPECT_TRUE(back->flag("flag"));
    EXPECT_EQ(back->text("text"), "a <b> & \"c\"");
    EXPECT_EQ(back->find("bytes")->asData(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(back->find("array")->items().at(0).asInt(), 3);
}

} // namespace
