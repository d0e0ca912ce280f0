#include "server/http/endpoints/RedeemEndpoints.h"

#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/http/endpoints/RewardAnswer.h"
#include "server/services/economy/RedeemService.h"

namespace server {
namespace {

// Room for the longest code with spaces and hyphens between its characters.
constexpr std::size_t kMaxTypedCodeLength = 96;

}  // namespace

void RedeemEndpoints::addTo(Dispatcher& dispatcher) {
    dispatcher.addCommand("redeem", &RedeemEndpoints::redeem);
}

Answer RedeemEndpoints::redeem(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("uid");
    const auto code = reader.text("code", kMaxTypedCodeLength);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    const auto redemption = RedeemService::redeem(transaction, *idCode, *code, request.now);
    if (!redemption) {
        return Answer::fail(redemption.reason());
    }
    Answer answer = RewardAnswer::credit(request, *idCode, redemption->credit);
    answer.setString("result", redemption->result);
    // A code that named nothing is a guess of the client's address too, whichever account it
    // used.
    if (redemption->result == "no") {
        answer.markGuess();
    }
    return answer;
}

}  // namespace server
