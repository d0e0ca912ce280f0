#pragma once

#include <string_view>

namespace protocol {

// The one rule the transport applies to an answer; every other member belongs to the caller.
class AnswerStatus {
public:
    static constexpr std::string_view kOk = "ok";

    // True when the text parses as a JSON object whose member "status" is the string "ok"
    // (case-sensitive: "OK" and "fail" are refusals).
    static bool isOk(std::string_view json);
};

}  // namespace protocol
