#include "app/FaultMessages.h"

#include <array>
#include <string_view>

namespace {

struct EndpointMessages {
    std::string_view endpoint;
    // Shown for a failed exchange or an unreadable answer; empty: nothing shows.
    std::string_view failure;
    // Shown for an ok answer whose echo is wrong, when it differs from the failure's.
    std::string_view spoiltEcho;
    // The answer is read without looking at an echo (a load that credits nothing).
    bool echoIgnored = false;
};

constexpr std::string_view kLoadInfoFailed = "LoadInfoFailed";
constexpr std::string_view kSpinFailed = "SpinFailed";

constexpr std::array<EndpointMessages, 23> kTable{{
    {"handshake", "", ""},
    // The login and the record load that follows it end in the account change's message.
    {"login", "LoginFailed2", ""},
    {"loadinfo", "LoginFailed2", ""},
    {"loadOtherInfo", "", ""},
    {"loadGameInfo", kLoadInfoFailed, ""},
    {"spin", kLoadInfoFailed, kSpinFailed},
    {"loadscatterandbonus", "", ""},
    {"bonus", kLoadInfoFailed, kSpinFailed},
    {"timebonus", kLoadInfoFailed, ""},
    // The lobby's poll sends it first, silently.
    {"loadTournament", "", ""},
    // The game scene's tournament panel polls it silently.
    {"loadTournamentRank", "", ""},
    {"loadTHistory", kLoadInfoFailed, ""},
    {"loadRank", kLoadInfoFailed, ""},
    {"reward", kLoadInfoFailed, ""},
    {"loadVIP", kLoadInfoFailed, ""},
    {"vipdaily", kLoadInfoFailed, ""},
    {"loadBank", kLoadInfoFailed, ""},
    {"bankcash", kLoadInfoFailed, ""},
    {"lottery", kLoadInfoFailed, kSpinFailed},
    {"loadInvitee", kLoadInfoFailed, "", true},
    {"getreward", "GetRewardFailed", ""},
    {"acceptInvitation", "AcceptInvitationFailed", ""},
    {"redeem", "RedeemFailed", ""},
}};

}  // namespace

std::vector<std::string> FaultMessages::expected(const std::string& endpoint, bool spoiltEcho) {
    std::vector<std::string> keys;
    for (const EndpointMessages& row : kTable) {
        if (row.endpoint != endpoint || row.failure.empty() || (spoiltEcho && row.echoIgnored)) {
            continue;
        }
        keys.emplace_back(row.failure);
        if (spoiltEcho && !row.spoiltEcho.empty()) {
            keys.emplace_back(row.spoiltEcho);
        }
    }
    return keys;
}

std::vector<std::string> FaultMessages::endpoints() {
    std::vector<std::string> names;
    for (const EndpointMessages& row : kTable) {
        names.emplace_back(row.endpoint);
    }
    return names;
}
