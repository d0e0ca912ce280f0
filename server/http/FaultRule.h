#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// What an injected fault does to a request, as the client sees it.
enum class FaultKind {
    Delay,       // processed at once, the answer held `amount` milliseconds
    Hang,        // nothing processed; the connection held `amount` milliseconds, then cut
    Close,       // nothing processed; the connection cut at once without an answer
    Garbage,     // nothing processed; a body the client cannot open (see GarbageForm)
    Fail,        // nothing processed; the sealed {"status":"fail"}
    HttpError,   // nothing processed; the HTTP status `amount` with an empty body
    StaleLt,     // nothing committed; the answer's "lt" echo `amount` seconds in the past
    ForeignDid,  // nothing committed; the answer's "did" echo names another device
    ForeignUid,  // nothing committed; the answer's "uid" (and "me") echo names another player
    Lost,        // processed and committed, then the connection cut without the answer
};

// How a garbage body is broken.
enum class GarbageForm {
    NotBase64,    // characters outside the Base64 alphabet
    BlockLength,  // valid Base64 whose length is not a whole number of cipher blocks
    NotJson,      // a valid ciphertext of a text that is not JSON
};

// One fault for one endpoint ("*" for every endpoint without a rule of its own), written
// ENDPOINT:KIND[:PARAM][:every=N|:chance=P], e.g. "spin:lost:every=3", "*:delay:1500".
struct FaultRule {
    static constexpr std::string_view kAnyEndpoint = "*";
    static constexpr std::int64_t kDefaultDelayMilliseconds = 2000;
    static constexpr std::int64_t kMaxDelayMilliseconds = 120'000;
    static constexpr std::int64_t kDefaultHangMilliseconds = 30'000;
    static constexpr std::int64_t kMaxHangMilliseconds = 300'000;
    static constexpr std::int64_t kDefaultHttpStatus = 500;
    // One second beyond the 60-second window in which the client accepts an echo.
    static constexpr std::int64_t kMinStaleSeconds = 61;
    static constexpr std::int64_t kMaxStaleSeconds = 1'000'000'000;

    std::string endpoint;
    FaultKind kind = FaultKind::Fail;
    // Milliseconds for Delay and Hang, seconds for StaleLt, the status for HttpError; unused
    // otherwise.
    std::int64_t amount = 0;
    GarbageForm garbage = GarbageForm::NotBase64;
    // The fault hits every `every`-th matching request (1: each one) ...
    std::int64_t every = 1;
    // ... and then only with this probability.
    double chance = 1.0;

    // The rule a text describes, or nothing with the reason in `error`.
    static std::optional<FaultRule> parse(std::string_view text, std::string& error);
    // A rule made with the default parameter of its kind.
    static FaultRule of(std::string endpoint, FaultKind kind);
    // Why the rule cannot run, or nothing when it can.
    std::optional<std::string> problem() const;
    // The rule in the form parse() reads, for logs.
    std::string text() const;
    bool appliesTo(std::string_view requestEndpoint) const;
};

}  // namespace server
