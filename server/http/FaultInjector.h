#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/FaultRule.h"
#include "server/http/RequestOrigin.h"
#include "server/http/WebResponse.h"

namespace protocol {
class MessageCodec;
}

namespace server {

class Dispatcher;
class Logger;

// Stands in front of the Dispatcher and spoils the answers of the endpoints its rules name, so
// that client tests meet slow, missing, unreadable, refused, stale and foreign answers from a
// real server (HTTP errors too). Without rules every request goes straight to the Dispatcher.
class FaultInjector {
public:
    // Seeds the draws of "chance=" rules, so that a run meets the same faults again.
    static constexpr std::uint64_t kSeed = 20261223;

    FaultInjector(const protocol::MessageCodec& codec, Dispatcher& dispatcher, Logger& logger);

    // Replaces the rules (at most one per endpoint name) and restarts their counts.
    void setRules(const std::vector<FaultRule>& rules);
    // The answer, or nothing when the connection is to be cut without one.
    std::optional<WebResponse> handle(std::string_view endpoint, std::string_view body,
                                      const RequestOrigin& origin);
    // Ends every held connection and delay at once, so that a stopping server does not wait.
    void release();

private:
    struct ArmedRule {
        FaultRule rule;
        std::int64_t seen = 0;
    };

    // The rule that hits this request, counting it.
    std::optional<FaultRule> draw(std::string_view endpoint);
    std::optional<WebResponse> inject(const FaultRule& rule, std::string_view endpoint,
                                      std::string_view body, const RequestOrigin& origin);
    std::string garbage(GarbageForm form) const;
    // The rehearsed answer with its echoed members spoilt; a sealed fail when the answer has no
    // such member (nothing was committed, so the client must not see an ok).
    std::string spoilEcho(const FaultRule& rule, std::string_view endpoint, std::string_view body,
                          const RequestOrigin& origin);
    // Waits the duration, or less once release() was called.
    void hold(std::chrono::milliseconds duration);

    const protocol::MessageCodec& codec_;
    Dispatcher& dispatcher_;
    Logger& logger_;
    std::atomic<bool> armed_ = false;
    std::mutex rulesMutex_;
    std::vector<ArmedRule> rules_;
    std::mt19937_64 random_{kSeed};
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool releasing_ = false;
};

}  // namespace server
