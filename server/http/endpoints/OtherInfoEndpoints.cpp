#include "server/http/endpoints/OtherInfoEndpoints.h"

#include <string>

#include "protocol/Base64.h"
#include "server/base/Coins.h"
#include "server/http/Answer.h"
#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/services/social/OtherInfoService.h"

namespace server {
namespace {}  // namespace

void OtherInfoEndpoints::addTo(Dispatcher& dispatcher) {
    dispatcher.addCustom("loadOtherInfo", &OtherInfoEndpoints::loadOtherInfo);
}

Answer OtherInfoEndpoints::loadOtherInfo(const Request& request, Store& store) {
    ParameterReader reader(request.parameters);
    // The client polls before its login too, then with an empty "me".
    const auto idCode = reader.idCodeOrEmpty("me");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    const auto info = OtherInfoService::load(store, *idCode, request.now);
    if (!info) {
        return Answer::fail(info.reason());
    }
    Answer answer = Answer::ok();
    if (const auto& award = info->award) {
        rapidjson::Value tournament = answer.makeObject();
        answer.addString(tournament, "rid", std::to_string(award->resultId));
        answer.addString(tournament, "prize", Coins::format(award->prize));
        answer.addString(tournament, "place", std::to_string(award->place));
        answer.setValue("tournament", std::move(tournament));
    } else if (const auto& notice = info->notice) {
        // "ucode" carries the player's public number, not the ID code: the ID code is the only
        // credential a request carries, so it is never shown to other players.
        rapidjson::Value object = answer.makeObject();
        answer.addString(object, "ucode", std::to_string(notice->playerId));
        answer.addString(object, "name", protocol::Base64::encode(notice->nickname));
        answer.addString(object, "nid", std::to_string(notice->noticeId));
        answer.addString(object, "type", notice->kind == PlayerNotice::kBigWin ? "1" : "2");
        answer.addString(object, "prize", Coins::format(notice->prize));
        answer.setValue("notice", std::move(object));
    }
    return answer;
}

}  // namespace server
