/*
 * Turns the JSON text of a session answer into plain values, or into nothing when the answer
 * cannot be used. Each public reader parses the text, checks that the answer belongs to the
 * request that was sent, and only then takes out the members. The readers keep no state and store
 * nothing, so applying the values is left to the caller.
 */
#include "net/SessionAnswers.h"

#include <utility>

#include "net/AnswerDocument.h"
#include "net/AnswerEcho.h"

namespace {

// Each member is read on its own, so one bad value costs only its own field and the rest of the
// player still loads.
SessionAnswers::PlayerValues playerValues(const AnswerObject& player) {
    SessionAnswers::PlayerValues values;
    values.level = player.number<unsigned>("lv");
    values.exp = player.number<std::uint64_t>("exp");
    values.coins = player.number<double>("coins");
    values.statusLevel = player.number<unsigned>("statusLv");
    values.statusPoints = player.number<unsigned long>("statusPoints");
    values.dailyReward = player.number<std::int64_t>("dailyReward");
    values.videoReward = player.number<std::int64_t>("videoReward");
    values.freeCoinDate = player.number<std::int64_t>("freeCoinDate");
    values.freeCoinCount = player.number<unsigned>("freeCoinCount");
    // The flag arrives as a string: "1" gives true and another string, such as "0", gives false,
    // while a missing one leaves the field empty instead of false.
    if (const std::optional<std::string> purchased = player.text("lotteryPurchased")) {
        values.lotteryPurchased = *purchased == "1";
    }
    values.shareDate = player.number<std::int64_t>("shareDate");
    values.rateVersion = player.text("rateVersion");
    values.shareVersion = player.text("shareVersion");
    return values;
}

}  // namespace

std::optional<std::int64_t> SessionAnswers::handshakeTime(std::string_view json,
                                                          std::string_view deviceUID,
                                                          std::int64_t sentLt, std::int64_t now) {
    const AnswerDocument document(json);
    const std::optional<AnswerObject> answer = document.root();
    // A missing "did" is an empty optional, which is unequal to any device ID, so it is refused
    // just like a wrong one.
    if (!answer || answer->text("did") != deviceUID ||
        !AnswerEcho::repeatsRequestTime(*answer, sentLt, now)) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> time = answer->number<std::int64_t>("time");
    // Zero and negative times are refused because a server time of 0 stands for an unknown one
    // elsewhere, as in BankLayer.
    return time && *time > 0 ? time : std::nullopt;
}

std::optional<SessionAnswers::Login> SessionAnswers::login(std::string_view json,
                                                           std::int64_t sentLt, std::int64_t now) {
    const AnswerDocument document(json);
    const std::optional<AnswerObject> answer = document.root();
    if (!answer || !AnswerEcho::repeatsRequestTime(*answer, sentLt, now)) {
        return std::nullopt;
    }
    std::optional<std::string> idCode = answer->text("uid");
    const std::optional<std::int64_t> joinTime = answer->number<std::int64_t>("time");
    // The join time only has to be present, so 0 passes, but an empty ID code is refused because
    // it would mean not being logged in.
    if (!idCode || idCode->empty() || !joinTime) {
        return std::nullopt;
    }
    return Login{std::move(*idCode), *joinTime};
}

std::optional<SessionAnswers::RecordLoad> SessionAnswers::recordLoad(std::string_view json,
                                                                     std::string_view sentIdCode) {
    const AnswerDocument document(json);
    const std::optional<AnswerObject> answer = document.root();
    // The array check separates an answer without "player", which fails, from one with an empty
    // list, which succeeds with no players.
    if (!answer || answer->text("uid") != sentIdCode || !answer->isArray("player")) {
        return std::nullopt;
    }
    const std::optional<std::string> bank = answer->text("bank");
    std::optional<std::string> vip = answer->text("vip");
    if (!bank || !vip) {
        return std::nullopt;
    }
    RecordLoad load;
    load.bankActive = *bank == "1";
    load.vipInfo = std::move(*vip);
    load.vipType = answer->text("viptype").value_or(std::string());
    for (const AnswerObject& player : answer->objectsOf("player")) {
        load.players.push_back(playerValues(player));
    }
    return load;
}
