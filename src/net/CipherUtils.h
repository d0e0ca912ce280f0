#pragma once

#include <string>
#include <string_view>

#include "protocol/MessageCodec.h"

// The game's cipher with the build-time pass: request bodies, answers and the values of the
// local player store. CommonUtils offers the same operations to the screens.
class CipherUtils {
public:
    // Base64 of the zero-padded AES-256-CBC cipher text; "" for an empty text.
    static std::string encrypt(std::string_view text);
    // The text before the first zero byte; "" for an empty input, bad Base64 or a length that is
    // not a positive multiple of 16.
    static std::string decrypt(std::string_view base64);
    // The cipher step in place over `length` bytes, a positive multiple of 16 (otherwise false
    // and the bytes stay as they are).
    static bool encrypt(unsigned char* data, int length);
    static bool decrypt(unsigned char* data, int length);
    // Plain Base64 of a text (nicknames, picture URLs); "" for an empty text.
    static std::string base64Encrypt(std::string_view text);
    // The decoded text up to its first zero byte; "" for an empty input or a failed decoding.
    static std::string base64Decrypt(std::string_view base64);

    // The request and answer codec with the build-time pass; built once, safe on any thread.
    static const protocol::MessageCodec& codec();
};
