#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/ParameterMap.h"

namespace protocol {

// The JSON form of a request's parameters: one compact object with a string member per
// parameter, standard JSON escaping, UTF-8.
class ParameterCodec {
public:
    // The empty map gives "{}". Bytes are written as given, so texts must already be UTF-8.
    static std::string encode(const ParameterMap& parameters);

    // The server's reading of a request: the text must be exactly one JSON object of valid
    // UTF-8 whose members all have string values and distinct names; anything else (arrays,
    // numbers, nested objects, duplicates, trailing text) gives no result.
    static std::optional<ParameterMap> decode(std::string_view json);
};

}  // namespace protocol
