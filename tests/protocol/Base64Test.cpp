/*
 * Checks Base64 in both directions: known pairs, strict refusal of other spellings, and a round
 * trip of random bytes.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "protocol/Base64.h"

namespace protocol {
namespace {

TEST(Base64Test, EncodesTheStandardAlphabetWithPaddingAndNoLineBreaks) {
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    // The last case reaches the two symbols beyond letters and digits: fb ff bf splits into the
    // six-bit values 62, 63, 62, 63, giving "+/+/".
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{"\xfb\xff\xbf", "+/+/"}}) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        EXPECT_EQ(Base64::decode(c.text), c.bytes);
    }
    // 300 bytes are 100 groups of three, so exactly 400 characters without padding; inserted line
    // breaks would raise the count.
    const std::string longText = Base64::encode(std::string(300, 'x'));
    EXPECT_EQ(longText.size(), 400u);
    EXPECT_EQ(longText.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64Test, RejectsAnythingButTheCanonicalForm) {
    for (std::string_view garbage :
         {"Z", "Zg", "Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "=Zg=", "Zm9v\n", "Zm\n9v", " Zm9v",
          "Zm9v ", "Zm 9v", "Zm9v\r\n", "Zm9*", "Zm9-", "Zm9_", "Zm9\xc3", "Zg==="}) {
        EXPECT_EQ(Base64::decode(garbage), std::nullopt) << garbage;
    }
}

TEST(Base64Test, RoundTripsArbitraryBytes) {
    // The fixed seed repeats the same inputs on each run; lengths go from 0 to 99.
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        std::string bytes(random() % 100, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        EXPECT_EQ(Base64::decode(Base64::encode(bytes)), bytes);
    }
}

}  // namespace
}  // namespace protocol
