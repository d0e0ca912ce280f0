#pragma once

#include <cstdint>
#include <string>

namespace protocol {

// The two members of a request body "data=<Base64>&t=<Unix time>".
struct RequestBody {
    std::string data;
    std::int64_t unixTime = 0;
};

}  // namespace protocol
