#pragma once

#include <string>
#include <string_view>

namespace engine {

// Texts placed inside a URL, such as the value of a query parameter.
class UrlEncoding {
public:
    UrlEncoding() = delete;

    // Every byte except the unreserved characters of RFC 3986 (letters, digits, "-._~") as
    // "%XX"; UTF-8 texts keep their bytes.
    static std::string percentEncoded(std::string_view text);
};

}  // namespace engine
