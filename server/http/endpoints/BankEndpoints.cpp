/*
 * Lets a player see and withdraw bank balances. Both handlers read their parameters first, pass
 * the ID code to BankService in the given transaction and turn a failed result into a failed
 * answer with its reason. On success RewardAnswer supplies the answer, to which loadBank adds one
 * "info" entry per bank.
 */
#include "server/http/endpoints/BankEndpoints.h"

#include <string>

#include "server/base/Coins.h"
#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/http/endpoints/RewardAnswer.h"
#include "server/services/economy/BankService.h"

namespace server {

void BankEndpoints::addTo(Dispatcher& dispatcher) {
    dispatcher.addQuery("loadBank", &BankEndpoints::loadBank);
    dispatcher.addCommand("bankcash", &BankEndpoints::bankCash);
}

Answer BankEndpoints::loadBank(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    const auto banks = BankService::load(transaction, *idCode);
    if (!banks) {
        return Answer::fail(banks.reason());
    }
    Answer answer = RewardAnswer::load(*idCode);
    rapidjson::Value info = answer.makeArray();
    for (const Bank& bank : *banks) {
        rapidjson::Value entry = answer.makeObject();
        answer.addString(entry, "type", std::to_string(bank.type));
        // Both members go out as JSON strings, the number of the type too.
        answer.addString(entry, "balance", Coins::format(bank.balance));
        answer.append(info, std::move(entry));
    }
    answer.setValue("info", std::move(info));
    return answer;
}

Answer BankEndpoints::bankCash(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    const auto type = reader.integer("type", 1, 2);
    // Must come before the dereferences below, as either value may be absent. The range 1 to 2
    // also keeps the cast to int lossless.
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    const auto credit =
        BankService::cash(transaction, *idCode, static_cast<int>(*type), request.now);
    if (!credit) {
        return Answer::fail(credit.reason());
    }
    return RewardAnswer::credit(request, *idCode, *credit);
}

}  // namespace server
