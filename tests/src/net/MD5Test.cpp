/*
 * Checks the MD5 digest of known texts in lowercase hexadecimal, and that feeding a text in pieces
 * gives the digest of the whole.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "net/MD5.h"

namespace {

TEST(MD5Test, GivesTheRfc1321DigestsInLowercaseHexadecimal) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors) {
        MD5 md5;
        md5.update(text);
        EXPECT_EQ(md5.toString(), digest) << text;
    }
}

TEST(MD5Test, UpdatesInPiecesDigestTheBytesOneAfterAnother) {
    MD5 md5;
    md5.update("message ");
    // The array has no terminating zero, so sizeof(rest) is exactly the 6 bytes of the word; a
    // string literal would add a seventh and change the digest.
    const unsigned char rest[] = {'d', 'i', 'g', 'e', 's', 't'};
    md5.update(rest, sizeof(rest));
    EXPECT_EQ(md5.toString(), "f96b697d7cb7938d525a2f31aaf161d0");
}

}  // namespace
