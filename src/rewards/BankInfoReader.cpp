/*
 * Turns the answer of "loadBank" into the map that BankLayer draws its cards from.
 */
#include "rewards/BankInfoReader.h"

std::optional<BankBalances> BankInfoReader::read(const std::optional<AnswerObject>& answer,
                                                 const std::string& idCode) {
    if (!answer || answer->text("uid") != idCode || !answer->isArray("info")) {
        return std::nullopt;
    }
    // An empty "info" array still gives a map, with no active bank, unlike a failed load.
    BankBalances balances;
    for (const AnswerObject& element : answer->objectsOf("info")) {
        if (const std::optional<int> type = element.number<int>("type")) {
            balances.insert_or_assign(*type, element.numberOr<double>("balance", 0.0));
        }
    }
    return balances;
}
