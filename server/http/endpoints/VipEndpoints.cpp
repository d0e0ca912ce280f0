/*
 * Lists a player's VIP cards and pays out a card's daily coins. Both handlers check the
 * parameters, leave the decision to VipService within the given transaction and pass its refusal
 * reason on unchanged. Listing answers with one entry per card, while a claim ends in the shared
 * credit answer.
 */
#include "server/http/endpoints/VipEndpoints.h"

#include <string>

#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/http/endpoints/RewardAnswer.h"
#include "server/services/economy/VipService.h"

namespace server {

void VipEndpoints::addTo(Dispatcher& dispatcher) {
    dispatcher.addQuery("loadVIP", &VipEndpoints::loadVip);
    dispatcher.addCommand("vipdaily", &VipEndpoints::vipDaily);
}

Answer VipEndpoints::loadVip(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    const auto cards = VipService::load(transaction, *idCode);
    if (!cards) {
        return Answer::fail(cards.reason());
    }
    Answer answer = RewardAnswer::load(*idCode);
    // An empty card list still yields an "info" array, with no entries.
    rapidjson::Value info = answer.makeArray();
    for (const VipCard& card : *cards) {
        rapidjson::Value entry = answer.makeObject();
        answer.addString(entry, "type", std::to_string(card.type));
        // This value and the next are sent as the service gives them, not turned into time left.
        answer.addString(entry, "expiration", std::to_string(card.expiration));
        answer.addString(entry, "dailyreward", std::to_string(card.dailyRewardTime));
        answer.append(info, std::move(entry));
    }
    answer.setValue("info", std::move(info));
    return answer;
}

Answer VipEndpoints::vipDaily(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    // Types other than 1 and 2 are refused here, before the service is asked.
    const auto type = reader.integer("type", 1, 2);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    const auto credit =
        VipService::claimDaily(transaction, *idCode, static_cast<int>(*type), request.now);
    if (!credit) {
        return Answer::fail(credit.reason());
    }
    return RewardAnswer::credit(request, *idCode, *credit);
}

}  // namespace server
