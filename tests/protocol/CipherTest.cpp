/*
 * Pins the cipher to AES-256 in CBC mode with zero padding and a zero vector for each message.
 * Known answers fix the exact bytes, and the other cases cover padding lengths, the end of the
 * text at a zero byte, refused lengths, copying and the in-place block step. Zero padding shapes
 * the rest: a text with a zero byte inside cannot come back whole.
 */
#include <array>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "protocol/Base64.h"
#include "protocol/Cipher.h"
#include "tests/protocol/TestPass.h"

namespace protocol {
namespace {

using testing::kTestPass;

// Reading each byte as unsigned keeps the index in range: 0xc9 gives 12 and 9, so "c9", where a
// signed char could shift to a negative index.
std::string hex(std::string_view bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

// The plain text is listed without its padding, since decrypt has to return it that way; the
// Base64 covers the padded blocks.
struct KnownAnswer {
    std::string_view plain;
    std::string_view cipherBase64;  // openssl enc -aes-256-cbc -nopad of the zero-padded text
};

// printf TEXT (+ zero bytes up to a block) | openssl enc -aes-256-cbc -K <pass hex, zero-filled>
//   -iv 00000000000000000000000000000000 -nopad | openssl base64 -A
constexpr KnownAnswer kKnownAnswers[] = {
    {R"({"a":"12345678"})", "RfGpCyA2XGyfV9SBTpb8iQ=="},                       // 16 bytes
    {R"({"a":"123456789"})", "fAWzg44wdEWvqjz5YjOeVErlYSEsP6MGuV9Wsh4H4M0="},  // 17 bytes
    {R"({"status":"ok"})", "2ECB4n8nNdn/dx06DBUKcg=="},                        // 15 bytes
};

TEST(CipherTest, MatchesOpensslWithZeroPaddingAndAZeroVectorPerMessage) {
    const Cipher cipher(kTestPass);
    for (const KnownAnswer& answer : kKnownAnswers) {
        // Encrypting twice proves that no vector is chained from the previous message.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(Base64::encode(cipher.encrypt(answer.plain)), answer.cipherBase64)
                << answer.plain;
        }
        EXPECT_EQ(cipher.decrypt(*Base64::decode(answer.cipherBase64)), answer.plain);
    }
}

// 32 characters give 32 bytes, or 64 hex digits. A padding scheme that always adds bytes, such as
// PKCS#7, would give 48.
TEST(CipherTest, ExactMultipleOfTheBlockGetsNoExtraBlock) {
    const Cipher cipher(kTestPass);
    EXPECT_EQ(hex(cipher.encrypt("0123456789abcdef0123456789ABCDEF")),
              "c9ada1ea7dfee2ea28dcd23b3ab58cd0a77af71148c4ef0bff704d0df75ff20b");
}

TEST(CipherTest, PaddedLengthRoundsUpToWholeBlocks) {
    struct Case {
        std::size_t plain;
        std::size_t padded;
    };
    // 1025 is 64 blocks and one byte, so it needs 65 blocks, or 1040 bytes. The same cases check
    // encrypt, so the computed length and the real one cannot drift apart.
    for (const Case& c : {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32},
                          Case{31, 32}, Case{32, 32}, Case{1024, 1024}, Case{1025, 1040}}) {
        EXPECT_EQ(Cipher::paddedLength(c.plain), c.padded) << c.plain;
        EXPECT_EQ(Cipher(kTestPass).encrypt(std::string(c.plain, 'x')).size(), c.padded) << c.plain;
    }
}

TEST(CipherTest, TextEndsAtTheFirstZeroByte) {
    const Cipher cipher(kTestPass);
    using namespace std::string_view_literals;
    // The sv suffix keeps the bytes after the zero, so the whole five-byte text is encrypted and
    // the cut happens on decryption.
    EXPECT_EQ(cipher.decrypt(cipher.encrypt("ab\0cd"sv)), "ab");
    EXPECT_EQ(cipher.decrypt(cipher.encrypt("\0abc"sv)), "");
    // A full block has no padding, so here the end of the data has to end the text.
    const std::string fullBlock = "0123456789abcdef";
    EXPECT_EQ(cipher.decrypt(cipher.encrypt(fullBlock)), fullBlock);
}

TEST(CipherTest, RejectsLengthsThatAreNotAPositiveMultipleOfTheBlock) {
    const Cipher cipher(kTestPass);
    // Zero is refused as well, so the empty output that encrypt gives for an empty text does not
    // decrypt back.
    for (std::size_t length : {0, 1, 15, 17, 31, 33}) {
        EXPECT_EQ(cipher.decrypt(std::string(length, 'x')), std::nullopt) << length;
    }
    // Only the length is judged: 32 arbitrary bytes decrypt to some text, and telling whether it
    // makes sense is left to the caller.
    EXPECT_TRUE(cipher.decrypt(std::string(32, 'x')).has_value());
}

TEST(CipherTest, EmptyTextEncryptsToNothing) {
    EXPECT_EQ(Cipher(kTestPass).encrypt(""), "");
}

TEST(CipherTest, RoundTripsTextsWithoutZeroBytesAndCopiesTakeTheKey) {
    const Cipher otherPass("Another-Pass-19-Chr");
    Cipher copy = otherPass;
    {
        // The source of the assignment is destroyed at the end of this block, so the copy has to
        // work from key material of its own.
        const Cipher original(kTestPass);
        copy = original;
    }
    const Cipher cipher(kTestPass);
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 1 to 300 and bytes from 1 to 255, because an empty text or a zero byte
        // would not survive the round trip.
        std::string text(random() % 300 + 1, '\0');
        for (char& c : text) {
            c = static_cast<char>(random() % 255 + 1);
        }
        const std::string sealed = cipher.encrypt(text);
        EXPECT_EQ(copy.decrypt(sealed), text);
        EXPECT_NE(otherPass.decrypt(sealed), text);
    }
}

TEST(CipherTest, TheInPlaceStepIsAes256CbcOverWholeBlocksOnly) {
    // FIPS-197 C.3: with a zero vector the first CBC block is the plain AES-256 block.
    std::string key;
    // Fills all 32 key bytes with 0 to 31, so no zero filling of a shorter pass takes part.
    for (int byte = 0; byte < 32; ++byte) {
        key.push_back(static_cast<char>(byte));
    }
    const Cipher cipher(key);
    std::array<unsigned char, 16> block = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                           0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const std::array<unsigned char, 16> plain = block;
    const std::array<unsigned char, 16> expected = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                                                    0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    ASSERT_TRUE(cipher.encryptBlocks(block.data(), block.size()));
    EXPECT_EQ(block, expected);
    ASSERT_TRUE(cipher.decryptBlocks(block.data(), block.size()));
    EXPECT_EQ(block, plain);

    EXPECT_FALSE(cipher.encryptBlocks(block.data(), 15));
    EXPECT_FALSE(cipher.decryptBlocks(block.data(), 0));
    EXPECT_EQ(block, plain) << "a refused length leaves the bytes as they are";
}

}  // namespace
}  // namespace protocol
