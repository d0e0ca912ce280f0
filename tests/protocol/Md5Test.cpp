/*
 * Checks the MD5 hex digest against known values, for one text and for a text given in parts.
 */
#include <gtest/gtest.h>

#include "protocol/Md5.h"

namespace protocol {
namespace {

// printf TEXT | openssl md5
TEST(Md5Test, MatchesOpenssl) {
    EXPECT_EQ(Md5::hexDigest(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::hexDigest("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5::hexDigest("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

// The empty part in the middle must add nothing, and the cuts between parts must leave no trace in
// the digest.
TEST(Md5Test, PartsHashLikeTheirConcatenation) {
    EXPECT_EQ(Md5::hexDigest({"The quick brown ", "", "fox jumps over the lazy dog"}),
              "9e107d9d372bb6826bd81d3542a419d6");
}

}  // namespace
}  // namespace protocol
