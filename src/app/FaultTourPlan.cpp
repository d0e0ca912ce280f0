/*
 * Turns an ENDPOINT:FAULT text into a complete plan. The endpoint is checked against the list in
 * FaultMessages, the fault is translated into the server's own rule syntax, and the messages to
 * expect are looked up last. A failed check returns nothing and leaves its reason in the error
 * text.
 */
#include "app/FaultTourPlan.h"

#include <algorithm>

#include "app/FaultMessages.h"

namespace {

// Added to the read time-out: 4000 ms gives "delay:5000", so the client has given up before the
// answer is due.
constexpr std::chrono::milliseconds kDelayBeyondTimeout{1000};

std::optional<server::FaultRule> ruleFor(const std::string& endpoint, const std::string& fault,
                                         std::chrono::milliseconds readTimeout) {
    std::string rule;
    if (fault == "close" || fault == "stale-lt" || fault == "foreign-uid") {
        rule = fault;
    } else if (fault == "delay") {
        rule = "delay:" + std::to_string((readTimeout + kDelayBeyondTimeout).count());
    } else if (fault == "http-500") {
        rule = "http-error:500";
    } else if (fault == "garbage") {
        rule = "garbage:base64";
    } else {
        return std::nullopt;
    }
    std::string ignored;
    return server::FaultRule::parse(endpoint + ":" + rule, ignored);
}

}  // namespace

std::optional<FaultTourPlan> FaultTourPlan::parse(const std::string& text,
                                                  std::chrono::milliseconds readTimeout,
                                                  std::string& error) {
    // Only the first colon splits. Without one the whole text is the endpoint and the fault stays
    // empty, which ruleFor refuses.
    const std::size_t colon = text.find(':');
    FaultTourPlan plan;
    plan.endpoint = text.substr(0, colon);
    plan.fault = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    const std::vector<std::string> endpoints = FaultMessages::endpoints();
    if (std::find(endpoints.begin(), endpoints.end(), plan.endpoint) == endpoints.end()) {
        error = "the fault tour knows no endpoint '" + plan.endpoint + "'";
        return std::nullopt;
    }
    const auto rule = ruleFor(plan.endpoint, plan.fault, readTimeout);
    if (!rule) {
        error =
            "a fault of the tour is ENDPOINT:FAULT with FAULT one of close, delay, http-500, "
            "garbage, stale-lt, foreign-uid";
        return std::nullopt;
    }
    plan.rule = *rule;
    // The flag is true only for the two faults that spoil an echoed field.
    plan.expectedMessages = FaultMessages::expected(
        plan.endpoint, plan.fault == "stale-lt" || plan.fault == "foreign-uid");
    return plan;
}
