/*
 * Checks that CipherUtils encrypts with the configured pass into Base64 text, reads it back, and
 * turns unusable input into empty text.
 */
#include <string>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "net/CipherUtils.h"
#include "protocol/Base64.h"
#include "protocol/Cipher.h"

namespace {

TEST(CipherUtilsTest, EncryptsWithTheBuildPassAndReadsBack) {
    const std::string sealed = CipherUtils::encrypt("1234567890123456");
    // Sixteen characters encrypt to exactly sixteen bytes, so a full block gets no extra padding
    // block.
    EXPECT_EQ(protocol::Base64::decode(sealed)->size(), 16u);
    EXPECT_EQ(protocol::Cipher(config::kCipherPass).decrypt(*protocol::Base64::decode(sealed)),
              "1234567890123456");
    // The seventeenth character spills into a second block, whose filling must be gone after
    // decrypting.
    EXPECT_EQ(CipherUtils::decrypt(CipherUtils::encrypt("12345678901234567")), "12345678901234567");
}

TEST(CipherUtilsTest, EmptyAndMalformedInputsGiveEmptyTexts) {
    EXPECT_EQ(CipherUtils::encrypt(""), "");
    for (const char* input : {"", "not base64!", "QUJD", "QUJDREVGR0hJSktMTU5PUFE="}) {
        EXPECT_EQ(CipherUtils::decrypt(input), "") << input;
    }
}

TEST(CipherUtilsTest, PlainBase64EndsADecodedTextAtItsFirstZeroByte) {
    EXPECT_EQ(CipherUtils::base64Encrypt("Ünïcode name"), protocol::Base64::encode("Ünïcode name"));
    EXPECT_EQ(CipherUtils::base64Decrypt(CipherUtils::base64Encrypt("Ünïcode name")),
              "Ünïcode name");
    // The explicit length 5 keeps the zero byte and the cd after it; built from the pointer alone,
    // the string would end at ab.
    EXPECT_EQ(CipherUtils::base64Decrypt(protocol::Base64::encode(std::string("ab\0cd", 5))), "ab");
    EXPECT_EQ(CipherUtils::base64Encrypt(""), "");
    EXPECT_EQ(CipherUtils::base64Decrypt("%%%%"), "");
}

}  // namespace
