/*
 * Decides per request whether to answer normally or with a planned fault. handle() asks draw() for
 * a rule and hands a hit to inject(), which runs the request for real, rehearses it without
 * committing, or leaves the Dispatcher out; an empty result tells the caller to cut the
 * connection. Rules, counts and the random generator share one mutex and held requests wait on
 * another, so a long hold does not block the drawing of rules.
 */
#include "server/http/FaultInjector.h"

#include <charconv>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "protocol/MessageCodec.h"
#include "server/base/Logger.h"
#include "server/http/Answer.h"
#include "server/http/Dispatcher.h"

namespace server {
namespace {

constexpr std::string_view kForeignPrefix = "foreign-";

// A uniform draw in [0, 1) from the top 53 bits, the same on every standard library.
double unitDraw(std::mt19937_64& random) {
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

std::optional<std::int64_t> decimal(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The answer members a spoilt-echo fault changes: a foreign player is named by "uid", and by
// "me" in the answers that echo the request's "me".
std::vector<const char*> echoedMembers(FaultKind kind) {
    switch (kind) {
        case FaultKind::ForeignDid:
            return {"did"};
        case FaultKind::ForeignUid:
            return {"uid", "me"};
        default:
            return {"lt"};
    }
}

// The echo as the fault spoils it, or nothing when it cannot be spoilt.
std::optional<std::string> spoilt(const FaultRule& rule, std::string_view echo) {
    // With amount 61 an "lt" of 1000 becomes "939"; the foreign kinds turn "7" into "foreign-7".
    if (rule.kind != FaultKind::StaleLt) {
        return std::string(kForeignPrefix) + std::string(echo);
    }
    const auto clientTime = decimal(echo);
    if (!clientTime) {
        return std::nullopt;
    }
    return std::to_string(*clientTime - rule.amount);
}

}  // namespace

FaultInjector::FaultInjector(const protocol::MessageCodec& codec, Dispatcher& dispatcher,
                             Logger& logger)
    : codec_(codec), dispatcher_(dispatcher), logger_(logger) {}

void FaultInjector::setRules(const std::vector<FaultRule>& rules) {
    std::lock_guard lock(rulesMutex_);
    rules_.clear();
    for (const FaultRule& rule : rules) {
        rules_.push_back(ArmedRule{rule, 0});
    }
    // Reseeding along with the zeroed counts lets the same order of requests meet the same faults
    // after each call.
    random_.seed(kSeed);
    armed_ = !rules_.empty();
}

std::optional<WebResponse> FaultInjector::handle(std::string_view endpoint, std::string_view body,
                                                 const RequestOrigin& origin) {
    // The atomic flag lets requests pass without taking the rules lock while there are no rules.
    if (armed_) {
        if (const auto rule = draw(endpoint)) {
            logger_.warning("fault_injected", {{"endpoint", std::string(endpoint.substr(0, 40))},
                                               {"fault", rule->text()}});
            return inject(*rule, endpoint, body, origin);
        }
    }
    return WebResponse::sealed(dispatcher_.handle(endpoint, body, origin));
}

void FaultInjector::release() {
    {
        // The flag changes under the mutex so that a thread between testing it and going to sleep
        // cannot miss the wake-up.
        std::lock_guard lock(holdMutex_);
        releasing_ = true;
    }
    released_.notify_all();
}

std::optional<FaultRule> FaultInjector::draw(std::string_view endpoint) {
    std::lock_guard lock(rulesMutex_);
    ArmedRule* chosen = nullptr;
    for (ArmedRule& armed : rules_) {
        if (armed.rule.endpoint == endpoint) {
            chosen = &armed;
            break;
        }
        // The first "*" rule is only a fallback: the loop goes on, and a rule naming the endpoint
        // replaces it wherever it stands.
        if (!chosen && armed.rule.appliesTo(endpoint)) {
            chosen = &armed;
        }
    }
    // Only the chosen rule counts the request. With every=3 the 3rd, 6th and 9th hit; every must
    // be at least 1, as it is the divisor.
    if (!chosen || ++chosen->seen % chosen->rule.every != 0) {
        return std::nullopt;
    }
    // A draw below the chance is a hit, so 0.25 hits about a quarter of the time. A chance of 1
    // takes no number from the generator and leaves the draws of other rules unchanged.
    if (chosen->rule.chance < 1.0 && unitDraw(random_) >= chosen->rule.chance) {
        return std::nullopt;
    }
    // Returned by value, because setRules() may empty the vector once the lock is gone.
    return chosen->rule;
}

std::optional<WebResponse> FaultInjector::inject(const FaultRule& rule, std::string_view endpoint,
                                                 std::string_view body,
                                                 const RequestOrigin& origin) {
    switch (rule.kind) {
        case FaultKind::Delay: {
            // The request is handled before the wait, so its changes are in the store even if the
            // client gives up meanwhile.
            std::string answer = dispatcher_.handle(endpoint, body, origin);
            hold(std::chrono::milliseconds(rule.amount));
            return WebResponse::sealed(std::move(answer));
        }
        case FaultKind::Hang:
            // The Dispatcher is not called here: a hung request changes nothing and ends with a
            // cut connection.
            hold(std::chrono::milliseconds(rule.amount));
            return std::nullopt;
        case FaultKind::Close:
            return std::nullopt;
        case FaultKind::Garbage:
            return WebResponse::sealed(garbage(rule.garbage));
        case FaultKind::Fail:
            return WebResponse::sealed(codec_.seal(Answer::fail("").json()));
        case FaultKind::HttpError:
            return WebResponse{static_cast<int>(rule.amount), "text/plain", "", {}};
        case FaultKind::StaleLt:
        case FaultKind::ForeignDid:
        case FaultKind::ForeignUid:
            return WebResponse::sealed(spoilEcho(rule, endpoint, body, origin));
        case FaultKind::Lost:
            // The request takes effect and only its answer is dropped. A client that repeats a
            // command unchanged, while its "lt" is still accepted, gets the recorded reply.
            dispatcher_.handle(endpoint, body, origin);
            return std::nullopt;
    }
    return std::nullopt;
}

std::string FaultInjector::garbage(GarbageForm form) const {
    switch (form) {
        case GarbageForm::NotBase64:
            return "<html>502 Bad Gateway</html>";
        case GarbageForm::BlockLength:
            // 20 bytes: one block and four bytes of the next.
            return "R2FyYmFnZSBvZiAyMCBieXRlcyE=";
        case GarbageForm::NotJson:
            // Sealed properly, so it opens like a real answer and fails only when parsed as JSON.
            return codec_.seal("status=ok; this is not JSON");
    }
    return {};
}

std::string FaultInjector::spoilEcho(const FaultRule& rule, std::string_view endpoint,
                                     std::string_view body, const RequestOrigin& origin) {
    const std::string sealed = dispatcher_.rehearse(endpoint, body, origin);
    const auto text = codec_.openAnswer(sealed);
    if (!text) {
        return sealed;
    }
    rapidjson::Document answer;
    answer.Parse(text->c_str());
    bool spoiltAny = false;
    for (const char* member : echoedMembers(rule.kind)) {
        const auto echo = answer.FindMember(member);
        if (echo == answer.MemberEnd() || !echo->value.IsString()) {
            continue;
        }
        const std::optional<std::string> replacement = spoilt(rule, echo->value.GetString());
        if (replacement) {
            // Passing the allocator makes the document copy the text, which is needed because
            // replacement dies at the end of this round.
            echo->value.SetString(replacement->c_str(),
                                  static_cast<rapidjson::SizeType>(replacement->size()),
                                  answer.GetAllocator());
            spoiltAny = true;
        }
    }
    if (!spoiltAny) {
        logger_.warning("fault_not_applicable", {{"endpoint", std::string(endpoint.substr(0, 40))},
                                                 {"fault", rule.text()}});
        return codec_.seal(Answer::fail("").json());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    answer.Accept(writer);
    return codec_.seal(std::string_view(buffer.GetString(), buffer.GetSize()));
}

void FaultInjector::hold(std::chrono::milliseconds duration) {
    std::unique_lock lock(holdMutex_);
    // The predicate sends early wake-ups back to sleep and returns at once when release() has
    // already run.
    released_.wait_for(lock, duration, [this] { return releasing_; });
}

}  // namespace server
