#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/AnswerEcho.h"
#include "net/AnswerObject.h"

// The state "loadInvitee" reports.
struct InviteeInfo {
    static constexpr int kMaxCount = 10;

    // Friends who accepted the player's code, at most `kMaxCount`.
    int count = 0;
    // The player has accepted someone's invitation.
    bool accepted = false;
    // The player's public invitation code ("icode"); empty when the server sends none.
    std::string code;

    bool operator==(const InviteeInfo&) const = default;
};

// What an "acceptInvitation" answer says.
struct AcceptResult {
    enum class Outcome { Failed, Ok, Did, No, Self, Other };

    Outcome outcome = Outcome::Failed;
    // The inviter's nickname, decoded; empty when the answer names none.
    std::string inviter;

    bool operator==(const AcceptResult&) const = default;
};

// The readers of the invitation answers. Pure.
class InviteAnswers {
public:
    InviteAnswers() = delete;

    // The server takes invitation codes of at most this many bytes.
    static constexpr std::size_t kMaxCodeBytes = 64;
    static constexpr std::int64_t kCoinsPerFriend = 5000;

    // "loadInvitee": any answer object; a missing or malformed "num" counts 0.
    static std::optional<InviteeInfo> invitee(const std::optional<AnswerObject>& answer);
    // "acceptInvitation" to the request `sent`, read at `now`: needs "me" equal to the sender,
    // the request's "lt" (AnswerEcho) and a string "result".
    static AcceptResult accept(const std::optional<AnswerObject>& answer,
                               const AnswerEcho::Sent& sent, std::int64_t now);
    // "getreward" to the request `sent`, echoed as for accept: the friends paid for, from a
    // decimal string "num".
    static std::optional<std::int64_t> rewarded(const std::optional<AnswerObject>& answer,
                                                const AnswerEcho::Sent& sent, std::int64_t now);
    // `code` cut to at most kMaxCodeBytes bytes, between UTF-8 characters.
    static std::string fitCode(const std::string& code);
    // Whether `code` is the player's own ID code, in any letter case.
    static bool isOwnCode(const std::string& code, const std::string& idCode);
};
