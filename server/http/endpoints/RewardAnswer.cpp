/*
 * Builds the ok answers that economy handlers start from; they may add their own fields
 * afterwards, and the coin amount goes through Coins::format so each credit has the same form.
 */
#include "server/http/endpoints/RewardAnswer.h"

#include <string>

#include "server/base/Coins.h"

namespace server {

Answer RewardAnswer::credit(const Request& request, std::string_view idCode,
                            const CoinCredit& credit) {
    Answer answer = Answer::ok();
    answer.setString("uid", idCode)
        .setString("lt", std::to_string(request.clientTime))
        .setString("coins", Coins::format(credit.amount));
    return answer;
}

Answer RewardAnswer::load(std::string_view idCode) {
    Answer answer = Answer::ok();
    answer.setString("uid", idCode);
    return answer;
}

}  // namespace server
