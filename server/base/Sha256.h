#pragma once

#include <string>
#include <string_view>

namespace server {

// SHA-256 written as 64 lowercase hexadecimal digits (keys of stored request replies).
class Sha256 {
public:
    static std::string hexDigest(std::string_view bytes);
};

}  // namespace server
