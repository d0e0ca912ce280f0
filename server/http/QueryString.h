#pragma once

#include <map>
#include <string>
#include <string_view>

namespace server {

// The parameters of a URL's query string ("a=1&b=x%20y"), percent- and plus-decoded.
class QueryString {
public:
    // Every "name=value" pair; the first value of a repeated name wins, and a pair without "="
    // has the value "".
    static std::map<std::string, std::string, std::less<>> parse(std::string_view query);
    // `text` with "+" as a space and every valid "%XY" as its byte; other "%" stay as they are.
    static std::string decode(std::string_view text);
};

}  // namespace server
