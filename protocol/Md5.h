#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace protocol {

// MD5 written as 32 lowercase hexadecimal digits: the local store's digest and the picture-cache
// file names. Not a security measure against a deliberate forger.
class Md5 {
public:
    static std::string hexDigest(std::string_view bytes);

    // The digest of the parts one after another, without joining them first.
    static std::string hexDigest(std::initializer_list<std::string_view> parts);
};

}  // namespace protocol
