/*
 * Handles two coin claims along the same path: parameters are checked, a service decides on the
 * claim within the command's transaction, and its credit or its refusal becomes the answer. The
 * second claim also carries a kind and an app version, whose form is checked here before the
 * service sees it.
 */
#include "server/http/endpoints/RewardEndpoints.h"

#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/http/endpoints/RewardAnswer.h"
#include "server/services/economy/ShopRewardService.h"
#include "server/services/economy/TimeBonusService.h"

namespace server {
namespace {

constexpr std::size_t kMaxVersionLength = 16;

// An app version: numbers separated by single points, such as "1.4.2".
bool isVersion(std::string_view version) {
    // Tells whether the last character was a digit, so a point needs one before it and the text
    // must end on one: "1.4.2" passes, while ".4", "1..2", "1." and the empty text fail.
    bool digitBefore = false;
    for (char c : version) {
        if (c == '.' && digitBefore) {
            digitBefore = false;
        } else if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else {
            return false;
        }
    }
    return digitBefore;
}

}  // namespace

void RewardEndpoints::addTo(Dispatcher& dispatcher) {
    dispatcher.addCommand("timebonus", &RewardEndpoints::timeBonus);
    dispatcher.addCommand("reward", &RewardEndpoints::reward);
}

Answer RewardEndpoints::timeBonus(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    const auto credit = TimeBonusService::claim(transaction, *idCode, request.now);
    if (!credit) {
        return Answer::fail(credit.reason());
    }
    return RewardAnswer::credit(request, *idCode, *credit);
}

Answer RewardEndpoints::reward(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    // This range bounds the number later cast to ShopRewardService::Kind, so the two have to
    // change together.
    const auto what = reader.integer("what", 1, 4);
    const auto version = reader.text("version", kMaxVersionLength);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    if (!isVersion(*version)) {
        return Answer::fail("invalid_parameter:version");
    }
    const auto credit = ShopRewardService::claim(
        transaction, *idCode, static_cast<ShopRewardService::Kind>(*what), *version, request.now);
    if (!credit) {
        return Answer::fail(credit.reason());
    }
    return RewardAnswer::credit(request, *idCode, *credit);
}

}  // namespace server
