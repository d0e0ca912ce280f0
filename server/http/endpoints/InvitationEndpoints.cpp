/*
 * Shows a player's invitation state, accepts a typed invitation code and claims the rewards for
 * invited friends. All three handlers take the player from "me", let InvitationService do the work
 * in the given transaction and pass on its reason when it fails. loadInvitee starts from
 * RewardAnswer::load, the other two from RewardAnswer::credit, and each then adds its own members.
 */
#include "server/http/endpoints/InvitationEndpoints.h"

#include <string>

#include "protocol/Base64.h"
#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/http/endpoints/RewardAnswer.h"
#include "server/services/economy/InvitationService.h"

namespace server {
namespace {

// A typed code; longer texts cannot be an ID code with any amount of surrounding spaces.
constexpr std::size_t kMaxTypedCodeLength = 64;

}  // namespace

void InvitationEndpoints::addTo(Dispatcher& dispatcher) {
    dispatcher.addQuery("loadInvitee", &InvitationEndpoints::loadInvitee);
    dispatcher.addCommand("acceptInvitation", &InvitationEndpoints::acceptInvitation);
    dispatcher.addCommand("getreward", &InvitationEndpoints::getReward);
}

Answer InvitationEndpoints::loadInvitee(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    const auto status = InvitationService::load(transaction, *idCode);
    if (!status) {
        return Answer::fail(status.reason());
    }
    Answer answer = RewardAnswer::load(*idCode);
    answer.setString("me", *idCode)
        .setString("num", std::to_string(status->friendCount))
        .setString("invitee", status->accepted ? "1" : "0");
    return answer;
}

Answer InvitationEndpoints::acceptInvitation(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    // idCode() would refuse a code typed with spaces around it, and the whole request with it.
    // text() limits only the length, so the service gets the code as typed, even when it is empty.
    const auto code = reader.text("code", kMaxTypedCodeLength);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    const auto acceptance = InvitationService::accept(transaction, *idCode, *code, request.now);
    if (!acceptance) {
        return Answer::fail(acceptance.reason());
    }
    // A code that named nothing still gets here: the service reports it as the result "no", with a
    // credit beside it, and not as a failure.
    Answer answer = RewardAnswer::credit(request, *idCode, acceptance->credit);
    answer.setString("me", *idCode)
        .setString("result", acceptance->result)
        .setString("inviter", protocol::Base64::encode(acceptance->inviterNickname));
    // A code that named nothing is a guess of the client's address too, whichever account it
    // used.
    if (acceptance->result == "no") {
        answer.markGuess();
    }
    return answer;
}

Answer InvitationEndpoints::getReward(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    // With a single parameter, testing the value says as much as failed(): a reader that returns
    // nothing has recorded a reason.
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    const auto reward = InvitationService::claimRewards(transaction, *idCode, request.now);
    if (!reward) {
        return Answer::fail(reward.reason());
    }
    Answer answer = RewardAnswer::credit(request, *idCode, reward->credit);
    answer.setString("me", *idCode).setString("num", std::to_string(reward->friends));
    return answer;
}

}  // namespace server
