#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "server/http/FaultRule.h"

// One cell of the fault tour: the endpoint whose first exchange is spoilt and how, written
// ENDPOINT:FAULT with FAULT one of kFaults, and the messages the game must show for it.
struct FaultTourPlan {
    // The client's six failures: a dropped connection, an answer later than the read time-out,
    // an HTTP 500, a body that does not decode, a stale "lt" echo and a foreign "uid" echo.
    static constexpr const char* kFaults[] = {"close",   "delay",    "http-500",
                                              "garbage", "stale-lt", "foreign-uid"};

    std::string endpoint;
    std::string fault;
    server::FaultRule rule;
    // Message keys of which one must show; empty when the endpoint fails silently.
    std::vector<std::string> expectedMessages;

    // The plan `text` names; `readTimeout` is the client's, which a delay outlasts by a second.
    // Nothing, with the reason in `error`, for an unknown endpoint or fault.
    static std::optional<FaultTourPlan> parse(const std::string& text,
                                              std::chrono::milliseconds readTimeout,
                                              std::string& error);
};
