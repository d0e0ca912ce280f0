#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The MD5 digest (RFC 1321) of the bytes given so far, as 32 lowercase hexadecimal digits: the
// picture-cache file names and the local store's digest. Meant for short inputs (URLs, the
// record file); the bytes are kept until `toString`.
class MD5 {
public:
    void update(const void* bytes, std::size_t length);
    void update(std::string_view text);
    std::string toString() const;

private:
    std::string bytes_;
};
