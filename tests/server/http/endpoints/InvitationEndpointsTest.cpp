/*
 * Drives the invitation requests from end to end: a friend enters an inviter's code, both sides
 * load their counts, and the inviter claims a reward for the friends gained. The fixture logs in
 * one inviter and one friend, and small helpers send the requests. The tests then compare the
 * answers with the coin balances and the ledger. All state sits in the test server, so the order
 * of logins, requests and clock steps decides each result.
 */
#include <cctype>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "protocol/Base64.h"
#include "server/base/Coins.h"
#include "server/services/economy/CodeAttempts.h"
#include "server/services/economy/InvitationService.h"

namespace server::testing {
namespace {

// The cast to unsigned char matters for text such as "Zoë": a negative char passed to tolower is
// undefined behaviour.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

class InvitationEndpointsTest : public EconomyFixture {
protected:
    // The inviter has to log in first, because a code is accepted only from a player who did not
    // join later. The name has a non-ASCII letter, so the checks on it also cover UTF-8 inside
    // Base64.
    void SetUp() override {
        inviter_ = server_.socialLogin("Zoë");
        friend_ = server_.guestLogin("friend-device");
    }

    rapidjson::Document accept(const std::string& player, const std::string& code) {
        return send("acceptInvitation", {{"me", player}, {"code", code}});
    }
    // Gives "fail" both for an answer that says so and for one that is not an object, so tests can
    // compare one string. The clock moves on a second after the answer, so consecutive tries
    // happen at different times. Tests that compare `lt` call accept() instead, as the clock must
    // still stand at the time of the request.
    std::string result(const std::string& player, const std::string& code) {
        const auto answer = accept(player, code);
        server_.clock().advance(1);
        return answer.IsObject() ? answer["result"].GetString() : "fail";
    }
    rapidjson::Document load(const std::string& player) {
        return send("loadInvitee", {{"me", player}});
    }
    rapidjson::Document claim() { return send("getreward", {{"me", inviter_}}); }

    std::string inviter_;
    std::string friend_;
};

TEST_F(InvitationEndpointsTest, AFriendAcceptsOneCodeOnceAndGetsWelcomeCoins) {
    const auto fresh = load(friend_);
    ASSERT_TRUE(fresh.IsObject());
    EXPECT_EQ(fresh["me"].GetString(), friend_);
    EXPECT_STREQ(fresh["num"].GetString(), "0");
    EXPECT_STREQ(fresh["invitee"].GetString(), "0");

    // Read before the code is accepted, so the later checks measure the welcome coins alone.
    const std::int64_t before = coins(friend_);
    // Typed in lower case with spaces around it, as a player may.
    const auto accepted = accept(friend_, " " + lowerCase(inviter_) + " ");
    ASSERT_TRUE(accepted.IsObject());
    EXPECT_EQ(accepted["me"].GetString(), friend_);
    EXPECT_EQ(accepted["uid"].GetString(), friend_);
    EXPECT_EQ(accepted["lt"].GetString(), server_.lt());
    EXPECT_STREQ(accepted["result"].GetString(), "ok");
    EXPECT_EQ(protocol::Base64::decode(accepted["inviter"].GetString()), "Zoë");
    EXPECT_EQ(coins(friend_), before + InvitationService::kWelcomeCoins);
    EXPECT_STREQ(load(friend_)["invitee"].GetString(), "1");

    // Repeating the same code is answered with "did" and still names the inviter, but pays nothing
    // more.
    server_.clock().advance(1);
    const auto again = accept(friend_, inviter_);
    ASSERT_TRUE(again.IsObject());
    EXPECT_STREQ(again["result"].GetString(), "did");
    EXPECT_EQ(protocol::Base64::decode(again["inviter"].GetString()), "Zoë");
    // This player joined after the friend, which alone would give "fail" as in the next test. The
    // "did" shows that an invitation already accepted is looked at first.
    const std::string third = server_.guestLogin("third-device");
    EXPECT_EQ(result(friend_, third), "did") << "another code after accepting one";
    EXPECT_EQ(coins(friend_), before + InvitationService::kWelcomeCoins);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(InvitationEndpointsTest, OwnUnknownAndNewerPlayersCodesAreNotAccepted) {
    // One's own code is recognised in either letter case and answered apart from an unknown one:
    // "self" against "no".
    EXPECT_EQ(result(friend_, friend_), "self");
    EXPECT_EQ(result(friend_, lowerCase(friend_)), "self");
    EXPECT_EQ(result(friend_, "ZZZZZZZZ"), "no");
    EXPECT_EQ(result(friend_, "not a code"), "no");
    // The code exists, so the answer is "fail" and not "no". None of the tries so far counts as an
    // invitation, which leaves the friend free to accept the real one below.
    const std::string newcomer = server_.guestLogin("newcomer-device");
    EXPECT_EQ(result(friend_, newcomer), "fail") << "a player who joined later";
    EXPECT_STREQ(load(friend_)["invitee"].GetString(), "0");
    // Nor can the inviter accept the friend's code back.
    ASSERT_EQ(result(friend_, inviter_), "ok");
    EXPECT_EQ(result(inviter_, friend_), "fail");
}

TEST_F(InvitationEndpointsTest, AnEarlierEightLetterCodeIsStillAnInvitationCode) {
    // The lambda is true only if exactly one row changed. From here on `inviter_` holds a code
    // that no longer exists, so the test enters the new one, in lower case.
    server_.store().write([&](Transaction& transaction) {
        return transaction.execute("UPDATE players SET id_code = 'K7P2QX9M' WHERE id_code = ?",
                                   {inviter_}) == 1;
    });
    EXPECT_EQ(result(friend_, "k7p2qx9m"), "ok");
}

// Follows twelve friends through two claims: three are paid first, then nine more accept, of whom
// seven are paid, as 3 + 7 reaches the limit of ten. `num` in a claim is the number of friends
// paid by that claim, while in loadInvitee it tells how many have accepted.
TEST_F(InvitationEndpointsTest, TheInviterClaimsEachFriendOnceForAtMostTenFriends) {
    const auto none = claim();
    ASSERT_TRUE(none.IsObject());
    EXPECT_EQ(none["me"].GetString(), inviter_);
    EXPECT_STREQ(none["num"].GetString(), "0");

    std::vector<std::string> friends{friend_};
    // Eleven more guests join the friend from SetUp, making twelve. They all log in after the
    // inviter, so each may accept the inviter's code.
    for (int index = 1; index < 12; ++index) {
        friends.push_back(server_.guestLogin("friend-" + std::to_string(index)));
    }
    for (int index = 0; index < 3; ++index) {
        ASSERT_EQ(result(friends[index], inviter_), "ok");
    }
    EXPECT_STREQ(load(inviter_)["num"].GetString(), "3");
    // Also the base for the final balance check, so it covers both claims and shows that the nine
    // later acceptances pay the inviter nothing by themselves.
    const std::int64_t before = coins(inviter_);
    const auto three = claim();
    ASSERT_TRUE(three.IsObject());
    EXPECT_STREQ(three["num"].GetString(), "3");
    EXPECT_EQ(three["lt"].GetString(), server_.lt());
    EXPECT_EQ(coins(inviter_), before + 3 * InvitationService::kCoinsPerFriend);
    server_.clock().advance(1);
    EXPECT_STREQ(claim()["num"].GetString(), "0") << "each friend pays once";

    for (std::size_t index = 3; index < friends.size(); ++index) {
        ASSERT_EQ(result(friends[index], inviter_), "ok");
    }
    // Twelve friends, seven rewards left to claim: the count stays below the client's limit of
    // ten, at which it would disable the claim button.
    EXPECT_STREQ(load(inviter_)["num"].GetString(), "9");
    EXPECT_STREQ(claim()["num"].GetString(), "7");
    server_.clock().advance(1);
    EXPECT_STREQ(claim()["num"].GetString(), "0");
    // With nothing left to claim the full count appears. It also shows that the 9 above was a
    // capped count of friends, not the twelve less the three already paid.
    EXPECT_STREQ(load(inviter_)["num"].GetString(), "12");
    EXPECT_EQ(coins(inviter_), before + 10 * InvitationService::kCoinsPerFriend);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(InvitationEndpointsTest, TooManyUnknownCodesStopFurtherTriesForADay) {
    // Adding 10 keeps the number at two digits, so the codes run ZZZZZZ10, ZZZZZZ11 and so on: all
    // different and eight characters long. Each must be answered with "no" to count as a miss.
    for (int attempt = 0; attempt < CodeAttempts::kMissesPerDay; ++attempt) {
        ASSERT_EQ(result(friend_, "ZZZZZZ" + std::to_string(attempt + 10)), "no");
    }
    EXPECT_EQ(result(friend_, inviter_), "fail") << "even a valid code";
    // Each result() has added a second too, so at the next try even the last miss is two seconds
    // older than the window.
    server_.clock().advance(CodeAttempts::kWindowSeconds);
    EXPECT_EQ(result(friend_, inviter_), "ok");
}

// Each request has one thing wrong: a missing code, a code of 65 characters, an unknown player or
// no player at all. The overlong code is refused outright, unlike the unknown codes above, which
// get "no".
TEST_F(InvitationEndpointsTest, MalformedRequestsAreRefused) {
    EXPECT_TRUE(refused("acceptInvitation", {{"me", friend_}}));
    EXPECT_TRUE(refused("acceptInvitation", {{"me", friend_}, {"code", std::string(65, 'A')}}));
    EXPECT_TRUE(refused("acceptInvitation", {{"me", "NOSUCHID"}, {"code", inviter_}}));
    EXPECT_TRUE(refused("getreward", {{"me", "NOSUCHID"}}));
    EXPECT_TRUE(refused("loadInvitee", {{"me", "NOSUCHID"}}));
    EXPECT_TRUE(refused("loadInvitee", {}));
}

}  // namespace
}  // namespace server::testing
