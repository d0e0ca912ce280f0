/*
 * Takes a client from its first contact to its player record. The handshake reports the clock and
 * may note the device, the login turns an account into an ID code sent as "uid", and the info
 * request takes that "uid" to return the record. Handshake and login share one limit: what they
 * write for a client without an account counts against its address's anonymous writes, so each
 * marks its answer when it has written and holds back when the request may not.
 */
#include "server/http/endpoints/SessionEndpoints.h"

#include <string>

#include "server/base/Coins.h"
#include "server/http/Answer.h"
#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/services/session/DevIdentityService.h"
#include "server/services/session/NicknameCleaner.h"
#include "server/services/session/SessionService.h"

namespace server {
namespace {

constexpr std::size_t kMaxDeviceIdLength = 128;
constexpr std::size_t kMaxAccountLength = 128;
constexpr std::size_t kMaxNicknameBytes = 128;
constexpr std::size_t kMaxPictureUrlBytes = 1024;
constexpr std::size_t kMaxAccessTokenLength = 128;

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

// The login handler owns the picture policy and a copy of the flag, so login can take the policy
// by reference on each request.
void SessionEndpoints::addTo(Dispatcher& dispatcher, bool devIdentity, PictureUrlPolicy pictures) {
    dispatcher.addCustom("handshake", &SessionEndpoints::handshake);
    dispatcher.addCommand("login", [devIdentity, pictures = std::move(pictures)](
                                       const Request& request, Transaction& transaction) {
        return login(pictures, devIdentity, request, transaction);
    });
    dispatcher.addQuery("loadinfo", &SessionEndpoints::loadInfo);
}

Answer SessionEndpoints::handshake(const Request& request, Store& store) {
    ParameterReader reader(request.parameters);
    // A device without an identifier sends "": it still learns the clock, it only cannot sign
    // in as a guest.
    const auto deviceId = reader.text("did", kMaxDeviceIdLength);
    // Two failures meet here: a missing value has a reason in the reader, while text that was read
    // but is not plain UTF-8 has none, so a fixed reason is given.
    if (!deviceId || !ParameterReader::isPlainUtf8(*deviceId)) {
        return Answer::fail(reader.failed() ? reader.reason() : "invalid_parameter:did");
    }
    // Stays false for an empty identifier, a note that is not due and an address out of budget;
    // the answer is marked only after a note was really stored.
    bool noted = false;
    if (!deviceId->empty()) {
        // Asking first keeps repeated handshakes from writing, and from using the address's
        // budget, while no note is due.
        const auto due = SessionService::deviceNoteDue(store, *deviceId, request.now);
        if (!due) {
            return Answer::fail("store_failed");
        }
        // An address out of anonymous writes still learns the clock; its device waits.
        noted = *due && request.mayWriteAnonymously;
        if (noted && !SessionService::noteDevice(store, *deviceId, request.now)) {
            return Answer::fail("store_failed");
        }
    }
    Answer answer = Answer::ok();
    if (noted) {
        answer.markAnonymousWrite();
    }
    answer.setString("time", decimal(request.now))
        .setString("did", *deviceId)
        .setString("lt", decimal(request.clientTime));
    return answer;
}

Answer SessionEndpoints::login(const PictureUrlPolicy& pictures, bool devIdentity,
                               const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto type = reader.integer("pt", 0, 9);
    const auto account = reader.token("pa", kMaxAccountLength);
    const auto nickname = reader.base64Text("pn", kMaxNicknameBytes);
    const auto pictureUrl = reader.base64Text("pi", kMaxPictureUrlBytes);
    const auto platform = reader.integer("pf", 0, 99);
    // One check covers the five reads above; the values are dereferenced only after it.
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    // Guests and Facebook are the account kinds with a sign-in; QQ and WeChat have none.
    if (*type != Passport::kGuest && *type != Passport::kFacebook) {
        return Answer::fail("unsupported_passport");
    }
    if (!pictures.accepts(*pictureUrl)) {
        return Answer::fail("invalid_parameter:pi");
    }
    // This runs before SessionService::login, so a refused token never reaches the account step.
    if (*type == Passport::kFacebook) {
        if (const auto refusal = socialRefusal(request, transaction, *account, devIdentity);
            !refusal.empty()) {
            return Answer::fail(refusal);
        }
    }
    // The nickname is cleaned before it enters the passport; the picture URL goes in as decoded,
    // since the policy above has already accepted it.
    const Passport passport{static_cast<int>(*type), std::string(*account),
                            NicknameCleaner::clean(*nickname), *pictureUrl,
                            static_cast<int>(*platform)};
    const auto result = SessionService::login(transaction, passport, request.now);
    if (!result) {
        return Answer::fail(result.reason());
    }
    // No one vouches for a new account: the address's budget decides (the refusal rolls the
    // account back).
    if (result->newPlayer && !request.mayWriteAnonymously) {
        return Answer::fail("rate_limited");
    }
    Answer answer = Answer::ok();
    // Reached for a new player only when the address still had budget, so the mark counts a real
    // account.
    if (result->newPlayer) {
        answer.markAnonymousWrite();
    }
    // "time" is the player's join time here, whereas the handshake uses the same key for the
    // server clock.
    answer.setString("uid", result->idCode)
        .setString("time", decimal(result->joinTime))
        .setString("lt", decimal(request.clientTime));
    return answer;
}

std::string SessionEndpoints::socialRefusal(const Request& request, Transaction& transaction,
                                            std::string_view account, bool devIdentity) {
    if (!devIdentity) {
        return "unverifiable_social_login";
    }
    // A second reader over the same parameters: "tk" is read for social logins alone, so a guest
    // need not send it.
    ParameterReader reader(request.parameters);
    const auto token = reader.token("tk", kMaxAccessTokenLength);
    if (!token) {
        return reader.reason();
    }
    const auto identity = DevIdentityService::authorize(transaction, account, *token, request.now);
    return identity ? std::string() : std::string(identity.reason());
}

Answer SessionEndpoints::loadInfo(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("uid");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    const auto load = SessionService::loadRecord(transaction, *idCode, request.now);
    if (!load) {
        return Answer::fail(load.reason());
    }
    const PlayerRecord& record = load->record;
    const std::string vip = decimal(load->vipType);
    Answer answer = Answer::ok();
    answer.setString("uid", record.idCode)
        .setString("bank", load->bankActive ? "1" : "0")
        .setString("vip", vip)
        .setString("viptype", vip);
    rapidjson::Value player = answer.makeObject();
    answer.addString(player, "lv", decimal(record.level));
    answer.addString(player, "exp", decimal(record.exp));
    answer.addString(player, "coins", Coins::format(record.coins));
    answer.addString(player, "statusLv", decimal(record.statusLevel));
    answer.addString(player, "statusPoints", decimal(record.statusPoints));
    answer.addString(player, "dailyReward", decimal(record.dailyRewardTime));
    answer.addString(player, "videoReward", decimal(record.videoRewardTime));
    answer.addString(player, "freeCoinDate", decimal(record.freeCoinDate));
    answer.addString(player, "freeCoinCount", decimal(record.freeCoinCount));
    answer.addString(player, "lotteryPurchased", record.lotteryEntitled ? "1" : "0");
    answer.addString(player, "shareDate", decimal(record.shareTime));
    answer.addString(player, "rateVersion", record.rateVersion);
    answer.addString(player, "shareVersion", record.shareVersion);
    // The record travels as an array with a single object, so "player" has to be read as a list.
    rapidjson::Value players = answer.makeArray();
    answer.append(players, std::move(player));
    answer.setValue("player", std::move(players));
    return answer;
}

}  // namespace server
