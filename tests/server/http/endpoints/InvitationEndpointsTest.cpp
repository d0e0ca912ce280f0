#include <cctype>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "protocol/Base64.h"
#include "server/base/Coins.h"
#include "server/services/economy/CodeAttempts.h"
#include "server/services/economy/InvitationService.h"
#include "server/services/session/IdCodeGenerator.h"

namespace server::testing {
namespace {

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

class InvitationEndpointsTest : public EconomyFixture {
protected:
    void SetUp() override {
        inviter_ = server_.socialLogin("Zoë");
        friend_ = server_.guestLogin("friend-device");
    }

    rapidjson::Document accept(const std::string& player, const std::string& code) {
        return send("acceptInvitation", {{"me", player}, {"code", code}});
    }
    std::string result(const std::string& player, const std::string& code) {
        const auto answer = accept(player, code);
        server_.clock().advance(1);
        return answer.IsObject() ? answer["result"].GetString() : "fail";
    }
    rapidjson::Document load(const std::string& player) {
        return send("loadInvitee", {{"me", player}});
    }
    // The player's invitation code, as the invitation page shows it.
    std::string invitationCode(const std::string& player) {
        const auto answer = load(player);
        return answer.IsObject() ? answer["icode"].GetString() : "";
    }
    std::int64_t misses(const std::string& player) {
        return scalar(
            "SELECT COUNT(*) FROM code_attempts WHERE player_id = "
            "(SELECT id FROM players WHERE id_code = ?)",
            player);
    }
    rapidjson::Document claim() { return send("getreward", {{"me", inviter_}}); }

    std::string inviter_;
    std::string friend_;
};

TEST_F(InvitationEndpointsTest, EveryPlayerHasOneRandomInvitationCodeApartFromTheIdCode) {
    const std::string code = invitationCode(inviter_);
    EXPECT_EQ(code.size(), InvitationService::kCodeLength);
    EXPECT_EQ(code.find_first_not_of(IdCodeGenerator::kAlphabet), std::string::npos) << code;
    EXPECT_NE(code, inviter_);
    EXPECT_NE(code, std::to_string(playerId(inviter_)));
    EXPECT_EQ(invitationCode(inviter_), code) << "drawn once, then kept";
    EXPECT_NE(invitationCode(friend_), code);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM invitation_codes WHERE code = ?", code), 1);
}

TEST_F(InvitationEndpointsTest, AFriendAcceptsOneCodeOnceAndGetsWelcomeCoins) {
    const auto fresh = load(friend_);
    ASSERT_TRUE(fresh.IsObject());
    EXPECT_EQ(fresh["me"].GetString(), friend_);
    EXPECT_STREQ(fresh["num"].GetString(), "0");
    EXPECT_STREQ(fresh["invitee"].GetString(), "0");

    const std::int64_t before = coins(friend_);
    const std::string code = invitationCode(inviter_);
    // Typed in lower case with spaces around it, as a player may.
    const auto accepted = accept(friend_, " " + lowerCase(code) + " ");
    ASSERT_TRUE(accepted.IsObject());
    EXPECT_EQ(accepted["me"].GetString(), friend_);
    EXPECT_EQ(accepted["uid"].GetString(), friend_);
    EXPECT_EQ(accepted["lt"].GetString(), server_.lt());
    EXPECT_STREQ(accepted["result"].GetString(), "ok");
    EXPECT_EQ(protocol::Base64::decode(accepted["inviter"].GetString()), "Zoë");
    EXPECT_EQ(coins(friend_), before + InvitationService::kWelcomeCoins);
    EXPECT_STREQ(load(friend_)["invitee"].GetString(), "1");
    EXPECT_STREQ(load(inviter_)["num"].GetString(), "1");

    server_.clock().advance(1);
    const auto again = accept(friend_, code);
    ASSERT_TRUE(again.IsObject());
    EXPECT_STREQ(again["result"].GetString(), "did");
    EXPECT_EQ(protocol::Base64::decode(again["inviter"].GetString()), "Zoë");
    const std::string third = invitationCode(server_.guestLogin("third-device"));
    EXPECT_EQ(result(friend_, third), "did") << "another code after accepting one";
    EXPECT_EQ(coins(friend_), before + InvitationService::kWelcomeCoins);
    EXPECT_TRUE(ledgerAgrees());
}

// The same request again (same "lt") gets the first answer and pays nothing, nor does a
// repeated miss count twice.
TEST_F(InvitationEndpointsTest, AReplayChangesNothing) {
    const std::string code = invitationCode(inviter_);
    const protocol::ParameterMap miss{
        {"me", friend_}, {"code", "ZZZZZZZZZZ"}, {"lt", server_.lt()}};
    const auto missed = server_.call("acceptInvitation", miss);
    EXPECT_EQ(server_.call("acceptInvitation", miss), missed);
    EXPECT_EQ(misses(friend_), 1);

    const protocol::ParameterMap parameters{{"me", friend_}, {"code", code}, {"lt", server_.lt()}};
    const std::int64_t before = coins(friend_);
    const auto first = server_.call("acceptInvitation", parameters);
    ASSERT_TRUE(first);
    EXPECT_NE(first->find("\"ok\""), std::string::npos) << *first;
    EXPECT_EQ(server_.call("acceptInvitation", parameters), first);
    EXPECT_EQ(coins(friend_), before + InvitationService::kWelcomeCoins);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM invitations WHERE invitee_id = "
                     "(SELECT id FROM players WHERE id_code = ?)",
                     friend_),
              1);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(InvitationEndpointsTest, OwnUnknownAndNewerPlayersCodesAreNotAccepted) {
    const std::string own = invitationCode(friend_);
    EXPECT_EQ(result(friend_, own), "self");
    EXPECT_EQ(result(friend_, lowerCase(own)), "self");
    EXPECT_EQ(result(friend_, friend_), "self") << "the own ID code";
    EXPECT_EQ(misses(friend_), 0) << "the own codes guess nothing";
    invitationCode(inviter_);
    EXPECT_EQ(result(friend_, inviter_), "no") << "an ID code is no invitation code";
    EXPECT_EQ(result(friend_, "ZZZZZZZZZZ"), "no");
    EXPECT_EQ(result(friend_, "not a code"), "no");
    EXPECT_EQ(misses(friend_), 3);
    const std::string newcomer = invitationCode(server_.guestLogin("newcomer-device"));
    EXPECT_EQ(result(friend_, newcomer), "fail") << "a player who joined later";
    EXPECT_STREQ(load(friend_)["invitee"].GetString(), "0");
    // Nor can the inviter accept the friend's code back.
    ASSERT_EQ(result(friend_, invitationCode(inviter_)), "ok");
    EXPECT_EQ(result(inviter_, own), "fail");
    EXPECT_EQ(coins(friend_) - coins(inviter_), InvitationService::kWelcomeCoins);
}

TEST_F(InvitationEndpointsTest, TheInviterClaimsEachFriendOnceForAtMostTenFriends) {
    const auto none = claim();
    ASSERT_TRUE(none.IsObject());
    EXPECT_EQ(none["me"].GetString(), inviter_);
    EXPECT_STREQ(none["num"].GetString(), "0");

    std::vector<std::string> friends{friend_};
    for (int index = 1; index < 12; ++index) {
        friends.push_back(server_.guestLogin("friend-" + std::to_string(index)));
    }
    const std::string code = invitationCode(inviter_);
    for (int index = 0; index < 3; ++index) {
        ASSERT_EQ(result(friends[index], code), "ok");
    }
    EXPECT_STREQ(load(inviter_)["num"].GetString(), "3");
    const std::int64_t before = coins(inviter_);
    const auto three = claim();
    ASSERT_TRUE(three.IsObject());
    EXPECT_STREQ(three["num"].GetString(), "3");
    EXPECT_EQ(three["lt"].GetString(), server_.lt());
    EXPECT_EQ(coins(inviter_), before + 3 * InvitationService::kCoinsPerFriend);
    server_.clock().advance(1);
    EXPECT_STREQ(claim()["num"].GetString(), "0") << "each friend pays once";

    for (std::size_t index = 3; index < friends.size(); ++index) {
        ASSERT_EQ(result(friends[index], code), "ok");
    }
    // Twelve friends, seven rewards left to claim: the count stays below the client's limit of
    // ten, at which it would disable the claim button.
    EXPECT_STREQ(load(inviter_)["num"].GetString(), "9");
    EXPECT_STREQ(claim()["num"].GetString(), "7");
    server_.clock().advance(1);
    EXPECT_STREQ(claim()["num"].GetString(), "0");
    EXPECT_STREQ(load(inviter_)["num"].GetString(), "12");
    EXPECT_EQ(coins(inviter_), before + 10 * InvitationService::kCoinsPerFriend);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(InvitationEndpointsTest, TooManyUnknownCodesStopFurtherTriesForADay) {
    const std::string code = invitationCode(inviter_);
    for (int attempt = 0; attempt < CodeAttempts::kMissesPerDay; ++attempt) {
        ASSERT_EQ(result(friend_, "ZZZZZZZZ" + std::to_string(attempt + 10)), "no");
    }
    EXPECT_EQ(result(friend_, code), "fail") << "even a valid code";
    server_.clock().advance(CodeAttempts::kWindowSeconds);
    EXPECT_EQ(result(friend_, code), "ok");
}

TEST_F(InvitationEndpointsTest, MalformedRequestsAreRefused) {
    EXPECT_TRUE(refused("acceptInvitation", {{"me", friend_}}));
    EXPECT_TRUE(refused("acceptInvitation", {{"me", friend_}, {"code", std::string(65, 'A')}}));
    EXPECT_TRUE(
        refused("acceptInvitation", {{"me", "NOSUCHID"}, {"code", invitationCode(inviter_)}}));
    EXPECT_TRUE(refused("getreward", {{"me", "NOSUCHID"}}));
    EXPECT_TRUE(refused("loadInvitee", {{"me", "NOSUCHID"}}));
    EXPECT_TRUE(refused("loadInvitee", {}));
}

// Each throw-away guest may miss 10 codes a day; the address they all come from may miss only
// as many as its guesses allow, and then names no player, not even with a real code.
TEST(InvitationGuessingTest, MissesOfManyAccountsCountAgainstTheirAddress) {
    TestServer server(ClientLimits{0, 3, 0, {}});  // 6 guesses at once
    const std::string inviter = server.guestLogin("inviter-device");
    const std::string code = server.ok("loadInvitee", {{"me", inviter}})["icode"].GetString();
    int answered = 0;
    std::string guest;
    for (int account = 0; account < 3; ++account) {
        guest = server.guestLogin("throw-away-" + std::to_string(account));
        for (int guess = 0; guess < 4; ++guess) {
            const std::string guessed =
                "GUESSWXYZ" + std::string(1, IdCodeGenerator::kAlphabet[account * 4 + guess]);
            const auto answer = server.call(
                "acceptInvitation", {{"me", guest}, {"code", guessed}, {"lt", server.lt()}});
            answered += answer && answer->find("\"no\"") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_EQ(answered, 6);
    const auto real =
        server.call("acceptInvitation", {{"me", guest}, {"code", code}, {"lt", server.lt()}});
    EXPECT_EQ(real, R"({"status":"fail"})");
}

}  // namespace
}  // namespace server::testing
