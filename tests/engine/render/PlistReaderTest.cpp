/*
 * Parses XML property lists from strings and checks the tree of values that results, or the
 * message left when there is no result. Each value has a type and a field for each kind of
 * content, and find() looks up a key in a dictionary. Where a field could hold its default by
 * accident, the tests look at the type as well.
 */
#include "engine/render/PlistReader.h"

#include <gtest/gtest.h>

using engine::PlistReader;
using engine::PlistValue;

TEST(PlistReader, ReadsEveryValueType) {
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment -->
<dict>
    <key>s</key><string>a &amp; b &lt;c&gt; &#x3042;&#65;</string>
    <key>empty</key><string/>
    <key>i</key><integer>-42</integer>
    <key>r</key><real>2.5e1</real>
    <key>t</key><true/>
    <key>f</key><false/>
    <key>a</key><array><integer>1</integer><string>x</string><array/></array>
    <key>d</key><dict/>
    <key>cdata</key><string><![CDATA[<raw>]]></string>
    <key>i</key><integer>7</integer>
</dict>
</plist>)";
    std::string error;
    auto root = PlistReader::parse(text, &error);
    ASSERT_TRUE(root) << error;
    ASSERT_TRUE(root->isDict());
    // The character reference x3042 becomes three UTF-8 bytes and 65 becomes A. The expected text
    // is split in two literals because the A would otherwise be read as a further digit of \x82.
    EXPECT_EQ(root->find("s")->string,
              "a & b <c> \xE3\x81\x82"
              "A");
    // An element without content is still a value. The key is present and its type is String.
    EXPECT_EQ(root->find("empty")->type, PlistValue::Type::String);
    EXPECT_EQ(root->find("empty")->string, "");
    EXPECT_EQ(root->find("i")->integer, 7) << "a repeated key keeps the last value";
    EXPECT_DOUBLE_EQ(*root->find("r")->asNumber(), 25.0);
    EXPECT_TRUE(root->find("t")->boolean);
    // false alone could also be the untouched default of a value of another type, so the type is
    // checked first.
    EXPECT_EQ(root->find("f")->type, PlistValue::Type::Bool);
    EXPECT_FALSE(root->find("f")->boolean);
    const PlistValue* a = root->find("a");
    ASSERT_EQ(a->array.size(), 3u);
    EXPECT_EQ(a->array[0].integer, 1);
    EXPECT_EQ(a->array[1].string, "x");
    EXPECT_EQ(a->array[2].type, PlistValue::Type::Array);
    EXPECT_TRUE(root->find("d")->isDict());
    EXPECT_EQ(root->find("cdata")->string, "<raw>");
    // A missing key gives a null pointer, so callers have to check before using the result.
    EXPECT_EQ(root->find("missing"), nullptr);
}

TEST(PlistReader, RefusesMalformedInput) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string nested;
    for (int i = 0; i < 200; ++i)
        nested += "<array>";
    // Some cases need a closer look. The overflowing integer has twenty digits, while a signed
    // 64-bit number ends near 9.22e18. &nbsp; belongs to HTML and is not among the entities
    // predefined in XML, and D800 is half of a surrogate pair, not a character.
    const Case cases[] = {
        {"empty input", ""},
        {"truncated inside a dict", "<plist><dict><key>a</key><string>x</str"},
        {"unclosed dict", "<plist><dict><key>a</key><integer>1</integer>"},
        {"mismatched close", "<plist><dict></array></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"unknown element", "<plist><foo/></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
        {"bad real", "<plist><real>--1</real></plist>"},
        {"unknown entity", "<plist><string>&nbsp;</string></plist>"},
        {"bad character reference", "<plist><string>&#xD800;</string></plist>"},
        {"text in a boolean", "<plist><true>yes</true></plist>"},
        {"trailing garbage", "<plist><dict/></plist><dict/>"},
        {"binary plist", "bplist00\x01\x02"},
        {"unterminated comment", "<plist><!-- <dict/></plist>"},
        {"too deep", nested},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PlistReader::parse(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PlistReader, ErrorNamesTheLine) {
    std::string error;
    ASSERT_FALSE(PlistReader::parse("<plist>\n<dict>\n<key>a</key>\n<bogus/>\n</dict></plist>", &error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}
