/*
 * Joins the bytes of successive updates and hashes them together at each toString, without
 * clearing them.
 */
#include "net/MD5.h"

#include "protocol/Md5.h"

void MD5::update(const void* bytes, std::size_t length) {
    bytes_.append(static_cast<const char*>(bytes), length);
}

void MD5::update(std::string_view text) {
    bytes_.append(text);
}

std::string MD5::toString() const {
    return protocol::Md5::hexDigest(bytes_);
}
