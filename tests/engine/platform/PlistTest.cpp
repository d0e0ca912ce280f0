/*
 * Checks that Plist turns engine values into XML property-list text and back without loss, and
 * that it rejects what it cannot read. Some tests serialize a value tree, parse the text again and
 * compare. Others feed hand-written XML through wrapped() and parsedBody(), or read a fixture from
 * the source tree. Parse hands back an optional, so refusal shows as an empty result, and tests
 * assert has_value() before they look inside.
 */
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Plist.h"
#include "tests/engine/base/ValuePrinter.h"

namespace {

using engine::Plist;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Puts the body inside a minimal header and plist element, without a DOCTYPE, so that a case
// spells out just the value it is about.
std::string wrapped(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

// A failed parse is recorded with the offending body and gives a null Value. The caller's own
// comparison then still runs instead of dereferencing an empty optional.
Value parsedBody(const std::string& body) {
    auto value = Plist::parse(wrapped(body));
    EXPECT_TRUE(value.has_value()) << body;
    return value.value_or(Value());
}

TEST(Plist, RoundTripKeepsNestedValuesOfEveryType) {
    ValueMap inner{
        {"flag", Value(false)},
        {"list", Value(ValueVector{Value(1), Value(ValueVector{}), Value(ValueMap{})})},
    };
    // Holds the values most easily lost in text: both ends of the 64-bit range, a fraction with no
    // exact binary form, a real without a fractional part, carriage returns, text of nothing but
    // spaces, markup inside keys and an empty key.
    ValueMap root{
        {"true", Value(true)},
        {"smallest", Value(std::numeric_limits<std::int64_t>::min())},
        {"largest", Value(std::numeric_limits<std::int64_t>::max())},
        {"tenth", Value(0.1)},
        {"tiny", Value(-1.5e-300)},
        {"whole real", Value(2.0)},
        {"infinite", Value(-std::numeric_limits<double>::infinity())},
        {"unicode", Value("中文 ✓ 🎰 Ünïcødé")},
        {"escaping", Value("<a href=\"x\">Tom & 'Jerry'</a> ]]> &amp;")},
        {"line ends", Value("one\r\ntwo\rthree\n\tfour")},
        {"only spaces", Value("   ")},
        {"empty", Value("")},
        {"key <&> with \"markup\"", Value("k")},
        {"inner", Value(inner)},
        {"", Value("empty key")},
    };
    // Comparing whole trees checks keys, nesting and values at once. One lost carriage return in
    // "line ends" would already make them differ.
    auto parsed = Plist::parse(Plist::serialize(root));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, Value(root));
}

// Not-a-number compares unequal even to itself, so the tree cannot be compared as a whole here.
// The element is tested with isnan and its neighbour separately.
TEST(Plist, RoundTripOfArrayRootAndNotANumber) {
    Value root(ValueVector{Value(std::nan("")), Value("x")});
    auto parsed = Plist::parse(Plist::serialize(root));
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->asValueVector().size(), 2u);
    EXPECT_TRUE(std::isnan(parsed->asValueVector()[0].asDouble()));
    EXPECT_EQ(parsed->asValueVector()[1], Value("x"));
}

TEST(Plist, WritesTheHeaderOtherToolsExpectAndLeavesNullsOut) {
    std::string text =
        Plist::serialize(ValueMap{{"b", Value(1)}, {"a", Value()}, {"c", Value(true)}});
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "starts with" test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"),
              std::string::npos);
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    // The null under "a" must take its key along. A key without a value would be refused by parse,
    // as the malformed cases below show.
    EXPECT_EQ(text.find("<key>a</key>"), std::string::npos);
    EXPECT_LT(text.find("<key>b</key>"), text.find("<key>c</key>")) << "keys are sorted";
    EXPECT_NE(text.find("<true/>"), std::string::npos) << "Apple's spelling of empty elements";
    std::string empty = Plist::serialize(ValueMap{{"e", Value("")}});
    // An empty string is written as an open and close pair, while true above uses the short form.
    EXPECT_NE(empty.find("<string></string>"), std::string::npos) << empty;
}

TEST(Plist, ReadsAFileWrittenByAppleTools) {
    // SLOTS_SOURCE_DIR is a string literal joined to the path at compile time, so the test does
    // not depend on the working directory. Binary mode keeps the bytes as stored.
    std::ifstream file(SLOTS_SOURCE_DIR "/tests/engine/platform/fixtures/AppleWritten.plist",
                       std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened also gives no bytes, so a wrong path stops here and not as a
    // puzzling parse failure.
    ASSERT_FALSE(bytes.empty());

    auto parsed = Plist::parse(bytes);
    ASSERT_TRUE(parsed.has_value());
    const ValueMap& root = parsed->asValueMap();
    const ValueVector& ring = root.at("Bonus Ring").asValueVector();
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring[0].asValueMap().at("coins"), Value(2500));
    EXPECT_EQ(ring[0].asValueMap().at("weight"), Value(0.125));
    EXPECT_EQ(ring[1].asValueMap().at("coins"), Value(-40));
    EXPECT_EQ(ring[1].asValueMap().at("weight"), Value(3.0));
    // The timestamp is expected as plain text, and so is the base64 of "Icon" further down:
    // neither is turned into a date or into raw bytes.
    EXPECT_EQ(root.at("Created"), Value("2014-05-21T09:30:00Z"));
    EXPECT_EQ(root.at("Empty"), Value(""));
    EXPECT_EQ(root.at("EmptyArray"), Value(ValueVector{}));
    EXPECT_EQ(root.at("EmptyDict"), Value(ValueMap{}));
    EXPECT_EQ(root.at("Enabled"), Value(true));
    EXPECT_EQ(root.at("Muted"), Value(false));
    EXPECT_EQ(root.at("Escaped"), Value("Tom & Jerry <3 \"quoted\" 中文"));
    EXPECT_EQ(root.at("Icon"),
              Value("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9"
                    "awAAAABJRU5ErkJggg=="));
    EXPECT_EQ(root.at("Name"), Value("幸运老虎机 🎰"));
    EXPECT_EQ(root.at("Spaces"), Value("  two  "));
}

TEST(Plist, ReadsTheLooserFormsOfOtherWriters) {
    // Inside CDATA the markup is literal, giving "a<b>", and after it entities are decoded again,
    // giving " & c". Both pieces join into one string.
    EXPECT_EQ(parsedBody("<string><![CDATA[a<b>]]> &amp; c</string>"), Value("a<b> & c"));
    EXPECT_EQ(parsedBody("<string>a<!-- note -->b</string>"), Value("ab"));
    EXPECT_EQ(parsedBody("<string/>"), Value(""));
    // Spaces in a string are content and stay, whereas the integer below may have spaces round its
    // digits.
    EXPECT_EQ(parsedBody("<string> </string>"), Value(" "));
    EXPECT_EQ(parsedBody("<integer> +12 </integer>"), Value(12));
    // Hexadecimal is accepted: 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(parsedBody("<integer>0x1F</integer>"), Value(31));
    EXPECT_EQ(parsedBody("<integer>-9223372036854775808</integer>"),
              Value(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(parsedBody("<real>1E3</real>"), Value(1000.0));
    EXPECT_EQ(parsedBody("<real>+infinity</real>"), Value(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(parsedBody("<dict><key>k</key><true></true></dict>"),
              Value(ValueMap{{"k", Value(true)}}));
    EXPECT_EQ(parsedBody("<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer>"
                         "</dict>"),
              Value(ValueMap{{"k", Value(2)}}))
        << "a repeated key keeps its last value";
    // Neither the XML header nor the enclosing plist element is required: a bare dict is accepted
    // as the root.
    EXPECT_EQ(Plist::parse("<dict><key>bare</key><string>root</string></dict>"),
              Value(ValueMap{{"bare", Value("root")}}));
}

TEST(Plist, MalformedInputFailsCleanly) {
    // The two long integers lie one step outside the signed 64-bit range on either side, so they
    // must be refused and not wrapped or clamped. The last entry puts two zero bytes between the
    // tags, built with an explicit length because a literal would end at the first one.
    const std::vector<std::string> malformed = {
        "",
        "not xml at all",
        "<plist version=\"1.0\"><dict><key>a</key>",
        wrapped(""),
        wrapped("<dict><key>a</key></dict>"),
        wrapped("<dict><string>value without key</string></dict>"),
        wrapped("<dict><key>a</key><key>b</key></dict>"),
        wrapped("<dict><key><b/></key><string>v</string></dict>"),
        wrapped("<integer>abc</integer>"),
        wrapped("<integer></integer>"),
        wrapped("<integer>9223372036854775808</integer>"),
        wrapped("<integer>-9223372036854775809</integer>"),
        wrapped("<integer>1.5</integer>"),
        wrapped("<real>1.2.3</real>"),
        wrapped("<real></real>"),
        wrapped("<string>a<b>c</b></string>"),
        wrapped("<unknown/>"),
        wrapped(std::string(100000, '<')),
        wrapped("<array>" + std::string(2, '\0') + "</array>"),
    };
    for (const auto& input : malformed) {
        // Names the failing input in the report, cut to 80 characters because one of them is a
        // hundred thousand long.
        SCOPED_TRACE(input.substr(0, 80));
        EXPECT_FALSE(Plist::parse(input).has_value());
    }
}

TEST(Plist, RefusesNestingDeeperThanItCanSafelyRead) {
    // Builds balanced tags, so depth is the sole reason to refuse: depth 2 gives two opening tags
    // followed by two closing ones.
    auto nested = [](int depth) {
        std::string body;
        for (int i = 0; i < depth; ++i) {
            body += "<array>";
        }
        for (int i = 0; i < depth; ++i) {
            body += "</array>";
        }
        return wrapped(body);
    };
    // The limit lies somewhere between these two depths. The test fixes no exact value, just that
    // 100 levels are usable and 100000 give a refusal instead of exhausting the stack.
    EXPECT_TRUE(Plist::parse(nested(100)).has_value());
    EXPECT_FALSE(Plist::parse(nested(100000)).has_value());
}

TEST(Plist, TruncatedFilesFail) {
    std::string complete = Plist::serialize(ValueMap{{"a", Value(ValueVector{Value(1)})}});
    // Tries lengths 0, 7, 14 and so on. The bound stops at two characters short of the full text,
    // so each cut loses more than a single final character.
    for (std::size_t length = 0; length + 1 < complete.size(); length += 7) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Plist::parse(complete.substr(0, length)).has_value());
    }
}

}  // namespace
