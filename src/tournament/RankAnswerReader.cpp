/*
 * Turns a leaderboard answer into display-ready entries: pictures and names are decoded from
 * base64 and values printed in the category's format. The order of the list is kept, because an
 * entry's place follows from its index.
 */
#include "tournament/RankAnswerReader.h"

#include <cstdio>
#include <cstdlib>

#include "net/AnswerObject.h"
#include "net/CipherUtils.h"
#include "net/Server.h"
#include "tournament/RankCategory.h"

namespace {

constexpr const char* kList = "list";

Rank readRank(const AnswerObject& element, int what) {
    Rank rank;
    rank.self = element.textOr("self", "");
    rank.image = CipherUtils::base64Decrypt(element.textOr("image", ""));
    rank.name = CipherUtils::base64Decrypt(element.textOr("name", ""));
    // The fallback is tested after decoding, so a name that decodes to nothing also gets the guest
    // name made from "ucode".
    if (rank.name.empty()) {
        rank.name = Server::getGuestName(element.textOr("ucode", ""));
    }
    rank.value = RankAnswerReader::formatValue(what, element.textOr("val", ""));
    return rank;
}

}  // namespace

std::optional<std::vector<Rank>> RankAnswerReader::read(const std::optional<AnswerObject>& answer,
                                                        int what) {
    if (!answer.has_value() || answer->text("what") != std::to_string(what) ||
        !answer->isArray(kList)) {
        return std::nullopt;
    }
    std::vector<Rank> ranks;
    for (const AnswerObject& element : answer->objectsOf(kList)) {
        ranks.push_back(readRank(element, what));
    }
    return ranks;
}

std::string RankAnswerReader::formatValue(int what, const std::string& value) {
    const char* format = RankCategory::of(what).valueFormat;
    if (format == nullptr) {
        return value;
    }
    char text[64];
    // With "%.2Lf", "1234.567" becomes "1234.57" and text that is no number becomes "0.00". Output
    // beyond 63 characters is cut.
    std::snprintf(text, sizeof text, format, std::strtold(value.c_str(), nullptr));
    return text;
}
