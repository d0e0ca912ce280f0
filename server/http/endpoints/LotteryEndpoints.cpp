/*
 * Answers the "lottery" command in one pass: the player and the stage are checked, LotteryService
 * makes the draw inside the command's transaction, and the prize goes back as a coin credit with
 * the drawn sector added. The random source is held by reference and shared by the requests the
 * handler serves.
 */
#include "server/http/endpoints/LotteryEndpoints.h"

#include <string>

#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/http/endpoints/RewardAnswer.h"
#include "server/services/RandomSource.h"
#include "server/services/economy/LotteryService.h"

namespace server {

void LotteryEndpoints::addTo(Dispatcher& dispatcher, RandomSource& random) {
    dispatcher.addCommand("lottery", [&random](const Request& request, Transaction& transaction) {
        return lottery(request, transaction, random);
    });
}

Answer LotteryEndpoints::lottery(const Request& request, Transaction& transaction,
                                 RandomSource& random) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    const auto stage = reader.integer("type", LotteryService::kStageOne, LotteryService::kStageTwo);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    // The random number is taken after the parameter checks, so a malformed request uses none up.
    const auto draw = LotteryService::spin(transaction, *idCode, static_cast<int>(*stage),
                                           random.next(), request.now);
    if (!draw) {
        return Answer::fail(draw.reason());
    }
    Answer answer = RewardAnswer::credit(request, *idCode, {draw->prize, draw->balance});
    answer.setString("result", std::to_string(draw->sector));
    return answer;
}

}  // namespace server
