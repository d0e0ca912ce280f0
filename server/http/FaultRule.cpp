/*
 * Turns the text form of a fault into a checked rule and back. parse() splits the text at colons,
 * lets of() fill in the defaults of the kind, overwrites them with the optional fields and finally
 * has problem() check the ranges. text() writes a rule in the same form. The name tables serve
 * both directions. A rule built through of() alone has not been range-checked until problem() is
 * called.
 */
#include "server/http/FaultRule.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace server {
namespace {

constexpr std::size_t kMaxEndpointLength = 40;

// Each kind needs an entry: without one parse() cannot read it and text() prints "?". The error
// text in parse() lists the names separately and has to follow.
constexpr std::array<std::pair<std::string_view, FaultKind>, 10> kKindNames{{
    {"delay", FaultKind::Delay},
    {"hang", FaultKind::Hang},
    {"close", FaultKind::Close},
    {"garbage", FaultKind::Garbage},
    {"fail", FaultKind::Fail},
    {"http-error", FaultKind::HttpError},
    {"stale-lt", FaultKind::StaleLt},
    {"foreign-did", FaultKind::ForeignDid},
    {"foreign-uid", FaultKind::ForeignUid},
    {"lost", FaultKind::Lost},
}};

constexpr std::array<std::pair<std::string_view, GarbageForm>, 3> kGarbageNames{{
    {"base64", GarbageForm::NotBase64},
    {"length", GarbageForm::BlockLength},
    {"json", GarbageForm::NotJson},
}};

template <typename Value, std::size_t Size>
std::optional<Value> lookUp(const std::array<std::pair<std::string_view, Value>, Size>& names,
                            std::string_view name) {
    for (const auto& [text, value] : names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

template <typename Value, std::size_t Size>
std::string_view nameOf(const std::array<std::pair<std::string_view, Value>, Size>& names,
                        Value value) {
    for (const auto& [text, candidate] : names) {
        if (candidate == value) {
            return text;
        }
    }
    return "?";
}

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        // For the last field colon is npos, and substr() clips the oversized length to the end.
        // Empty fields are kept, so "a::b" gives three and an empty text gives one.
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos) {
            return fields;
        }
        start = colon + 1;
    }
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text, so "500ms" is refused, as are empty and
    // overflowing values. Negative numbers pass and are left to problem().
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> probability(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool isEndpointName(std::string_view name) {
    if (name == FaultRule::kAnyEndpoint) {
        return true;
    }
    if (name.empty() || name.size() > kMaxEndpointLength) {
        return false;
    }
    // Only ASCII letters count, so digits, hyphens and spaces make a name invalid.
    for (const char letter : name) {
        if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
            return false;
        }
    }
    return true;
}

bool takesAmount(FaultKind kind) {
    // applyParameter() and text() share this list, so a kind that reads a number also prints it.
    return kind == FaultKind::Delay || kind == FaultKind::Hang || kind == FaultKind::StaleLt ||
           kind == FaultKind::HttpError;
}

// Reads the kind's own parameter into the rule; false when the kind takes none or it is bad.
bool applyParameter(FaultRule& rule, std::string_view parameter) {
    if (rule.kind == FaultKind::Garbage) {
        const auto form = lookUp(kGarbageNames, parameter);
        rule.garbage = form.value_or(rule.garbage);
        return form.has_value();
    }
    const auto amount = wholeNumber(parameter);
    // A kind such as close takes no parameter, so "abc:close:5" is refused here even though 5 is a
    // number.
    if (!takesAmount(rule.kind) || !amount) {
        return false;
    }
    rule.amount = *amount;
    return true;
}

bool applyTrigger(FaultRule& rule, std::string_view field) {
    // The field must begin with "every=" or "chance=", as parse() ensures; 6 and 7 are the lengths
    // of those prefixes.
    if (field.starts_with("every=")) {
        const auto every = wholeNumber(field.substr(6));
        rule.every = every.value_or(0);
        return every.has_value();
    }
    const auto chance = probability(field.substr(7));
    rule.chance = chance.value_or(0);
    return chance.has_value();
}

}  // namespace

std::optional<FaultRule> FaultRule::parse(std::string_view text, std::string& error) {
    const std::vector<std::string_view> fields = splitFields(text);
    // The size is tested before fields[1] is read, as a text without a colon gives a single field.
    const auto kind = fields.size() >= 2 ? lookUp(kKindNames, fields[1]) : std::nullopt;
    if (!kind || fields.size() > 4) {
        error =
            "a fault is ENDPOINT:KIND[:PARAM][:every=N|:chance=P] with KIND one of delay, "
            "hang, close, garbage, fail, http-error, stale-lt, foreign-did, foreign-uid, lost";
        return std::nullopt;
    }
    FaultRule rule = of(std::string(fields[0]), *kind);
    bool parameterSeen = false;
    bool triggerSeen = false;
    for (std::size_t index = 2; index < fields.size(); ++index) {
        const std::string_view field = fields[index];
        const bool trigger = field.starts_with("every=") || field.starts_with("chance=");
        // One flag covers both triggers, so every= and chance= exclude each other, while a
        // parameter and a trigger may come in either order: "abc:delay:every=3:500" is accepted.
        bool& seen = trigger ? triggerSeen : parameterSeen;
        if (seen || !(trigger ? applyTrigger(rule, field) : applyParameter(rule, field))) {
            error = "the fault '" + std::string(text) + "' has a bad or repeated field '" +
                    std::string(field) + "'";
            return std::nullopt;
        }
        seen = true;
    }
    if (auto reason = rule.problem()) {
        error = "the fault '" + std::string(text) + "': " + *reason;
        return std::nullopt;
    }
    return rule;
}

FaultRule FaultRule::of(std::string endpoint, FaultKind kind) {
    FaultRule rule;
    rule.endpoint = std::move(endpoint);
    rule.kind = kind;
    // Kinds not listed here keep the member's default amount, which neither problem() nor text()
    // looks at for them.
    if (kind == FaultKind::Delay) {
        rule.amount = kDefaultDelayMilliseconds;
    } else if (kind == FaultKind::Hang) {
        rule.amount = kDefaultHangMilliseconds;
    } else if (kind == FaultKind::StaleLt) {
        rule.amount = kMinStaleSeconds;
    } else if (kind == FaultKind::HttpError) {
        rule.amount = kDefaultHttpStatus;
    }
    return rule;
}

std::optional<std::string> FaultRule::problem() const {
    if (!isEndpointName(endpoint)) {
        return "the endpoint must be a name of 1 to 40 letters or *";
    }
    // The messages spell the limits out, so a changed constant needs its message changed too.
    if (kind == FaultKind::Delay && (amount < 1 || amount > kMaxDelayMilliseconds)) {
        return "a delay lasts 1 to 120000 milliseconds";
    }
    if (kind == FaultKind::Hang && (amount < 1 || amount > kMaxHangMilliseconds)) {
        return "a hang lasts 1 to 300000 milliseconds";
    }
    // The lower limit of 61 is one second more than Dispatcher::kClockWindowSeconds, so even the
    // smallest shift exceeds that window.
    if (kind == FaultKind::StaleLt && (amount < kMinStaleSeconds || amount > kMaxStaleSeconds)) {
        return "a stale lt lies 61 to 1000000000 seconds in the past";
    }
    if (kind == FaultKind::HttpError && (amount < 400 || amount > 599)) {
        return "an HTTP error is a status from 400 to 599";
    }
    // FaultInjector::draw() divides by every, so 0 must not get through.
    if (every < 1) {
        return "every= takes a whole number of at least 1";
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(chance > 0.0 && chance <= 1.0)) {
        return "chance= takes a probability above 0 and at most 1";
    }
    return std::nullopt;
}

std::string FaultRule::text() const {
    std::string result = endpoint + ":" + std::string(nameOf(kKindNames, kind));
    if (kind == FaultKind::Garbage) {
        result += ":" + std::string(nameOf(kGarbageNames, garbage));
    } else if (takesAmount(kind)) {
        result += ":" + std::to_string(amount);
    }
    // A trigger of 1 restricts nothing and is left out; a 500 ms delay on every third request
    // reads "abc:delay:500:every=3".
    if (every != 1) {
        result += ":every=" + std::to_string(every);
    }
    if (chance != 1.0) {
        // std::to_string prints six decimals, so 0.25 appears as "0.250000".
        result += ":chance=" + std::to_string(chance);
    }
    return result;
}

bool FaultRule::appliesTo(std::string_view requestEndpoint) const {
    return endpoint == kAnyEndpoint || endpoint == requestEndpoint;
}

}  // namespace server
