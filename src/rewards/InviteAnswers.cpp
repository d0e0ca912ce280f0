/*
 * Turns raw invitation answers into typed results for the popup, and trims and compares the codes
 * a player types. `accept` and `rewarded` first demand that the answer echoes the request, with
 * the sender under "me"; `invitee` asks only for an answer object. Nothing is kept between calls.
 */
#include "rewards/InviteAnswers.h"

#include <algorithm>
#include <cctype>

#include "ui/CommonUtils.h"

namespace {

// The invitation answers name the player by "me".
constexpr const char* kPlayerMember = "me";

}  // namespace

std::optional<InviteeInfo> InviteAnswers::invitee(const std::optional<AnswerObject>& answer) {
    if (!answer) {
        return std::nullopt;
    }
    InviteeInfo info;
    info.count = std::clamp(answer->numberOr<int>("num", 0), 0, InviteeInfo::kMaxCount);
    info.accepted = answer->text("invitee") == "1";
    info.code = answer->textOr("icode", "");
    return info;
}

AcceptResult InviteAnswers::accept(const std::optional<AnswerObject>& answer,
                                   const AnswerEcho::Sent& sent, std::int64_t now) {
    if (!answer || !AnswerEcho::matches(*answer, sent, now, kPlayerMember)) {
        return {};
    }
    const std::optional<std::string> result = answer->text("result");
    if (!result) {
        return {};
    }
    // An echoed answer with an unlisted "result" stays `Other`; `Failed` is left to answers that
    // did not pass the checks above.
    AcceptResult accepted{AcceptResult::Outcome::Other, ""};
    if (*result == "ok") {
        accepted.outcome = AcceptResult::Outcome::Ok;
    } else if (*result == "did") {
        accepted.outcome = AcceptResult::Outcome::Did;
    } else if (*result == "no") {
        accepted.outcome = AcceptResult::Outcome::No;
    } else if (*result == "self") {
        accepted.outcome = AcceptResult::Outcome::Self;
    }
    const std::string inviter = answer->textOr("inviter", "");
    if (!inviter.empty()) {
        accepted.inviter = CommonUtils::base64Decrypt(inviter);
    }
    return accepted;
}

std::optional<std::int64_t> InviteAnswers::rewarded(const std::optional<AnswerObject>& answer,
                                                    const AnswerEcho::Sent& sent,
                                                    std::int64_t now) {
    if (!answer || !AnswerEcho::matches(*answer, sent, now, kPlayerMember)) {
        return std::nullopt;
    }
    return answer->number<std::int64_t>("num");
}

// For example, 63 ASCII letters and a two-byte character make 65 bytes; byte 64 is a continuation
// byte, so the cut moves back to 63.
std::string InviteAnswers::fitCode(const std::string& code) {
    if (code.size() <= kMaxCodeBytes) {
        return code;
    }
    std::size_t end = kMaxCodeBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(code[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    return code.substr(0, end);
}

// Lengths must match too, and two empty strings count as equal. The casts to unsigned char keep
// bytes above 127 within the range that `std::tolower` accepts.
bool InviteAnswers::isOwnCode(const std::string& code, const std::string& idCode) {
    return std::ranges::equal(code, idCode, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}
