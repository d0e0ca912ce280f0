#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../TestDatabase.h"
#include "protocol/MessageCodec.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "server/http/ClientGate.h"
#include "server/http/Dispatcher.h"
#include "server/store/StoreFactory.h"

namespace server::testing {
namespace {

class DispatcherRateLimitTest : public ::testing::Test {
protected:
    DispatcherRateLimitTest() {
        std::string error;
        store_ = StoreFactory::open(database_.location(), 1, Logger::silent(), error);
        EXPECT_TRUE(store_) << error;
        dispatcher_ = std::make_unique<Dispatcher>(codec_, *store_, clock_, Logger::silent());
        dispatcher_->addQuery("ping", [](const Request&, Transaction&) { return Answer::ok(); });
        // Knows one player only, as the endpoints that look a player up do.
        dispatcher_->addQuery("lookup", [](const Request& request, Transaction&) {
            return request.parameters.at("me") == kKnownPlayer ? Answer::ok()
                                                               : Answer::fail("unknown_player");
        });
    }
    // True when the request from `origin` for player `uid` was answered "ok".
    bool ping(const std::string& uid, const RequestOrigin& origin,
              const std::string& endpoint = "ping", const std::string& key = "uid") {
        const std::string body = protocol::MessageCodec::requestBody(
            codec_.sealParameters({{key, uid}, {"lt", std::to_string(clock_.now())}}),
            clock_.now());
        const auto answer = codec_.open(dispatcher_->handle(endpoint, body, origin));
        return answer && answer->find("\"ok\"") != std::string::npos;
    }
    int answered(const std::string& uid, const RequestOrigin& origin, int requests,
                 const std::string& key = "uid") {
        int count = 0;
        for (int request = 0; request < requests; ++request) {
            count += ping(uid, origin, "ping", key) ? 1 : 0;
        }
        return count;
    }
    void limit(double playerPerSecond, ClientLimits limits) {
        dispatcher_->limitRates(playerPerSecond, std::make_shared<ClientGate>(std::move(limits)));
    }

    static constexpr const char* kKnownPlayer = "K7P2QX9MABCDE";

    TestDatabase database_;
    std::unique_ptr<Store> store_;
    ManualClock clock_{1'800'000'000};
    protocol::MessageCodec codec_{"Test-Pass-For-Codec"};
    std::unique_ptr<Dispatcher> dispatcher_;
};

TEST_F(DispatcherRateLimitTest, UnlimitedUnlessLimitsAreSet) {
    EXPECT_EQ(answered("PLAYER01", {"10.0.0.1"}, 50), 50);
}

// A player may make 1 request per second (bursts of 2), an address 4 (bursts of 8); the test
// runs in far less than the quarter second that would refill one token.
TEST_F(DispatcherRateLimitTest, APlayerAndAnAddressEachGetTheirBurstThenFail) {
    limit(1, ClientLimits{4, 0, 0, {}});
    EXPECT_EQ(answered("PLAYER01", {"10.0.0.1"}, 5), 2);
    // The address has 3 of its 8 left; the second player may use 2 of them.
    EXPECT_EQ(answered("PLAYER02", {"10.0.0.1"}, 5), 2);
    EXPECT_EQ(answered("PLAYER03", {"10.0.0.1"}, 1), 0);
    // Another address has a bucket of its own.
    EXPECT_EQ(answered("PLAYER03", {"10.0.0.2"}, 1), 1);
}

// Most endpoints name the player as "me"; they count against the same bucket as "uid".
TEST_F(DispatcherRateLimitTest, PlayersNamedAsMeAreLimitedToo) {
    limit(1, {});
    EXPECT_EQ(answered("PLAYER01", {"10.0.0.1"}, 5, "me"), 2);
    EXPECT_EQ(answered("PLAYER01", {"10.0.0.1"}, 1, "uid"), 0);
}

// Every guess names another code, so the per-player bucket never stops it; the address's
// guesses do, for every player it names, while other addresses go on.
TEST_F(DispatcherRateLimitTest, AnAddressThatKeepsNamingUnknownPlayersIsRefused) {
    limit(0, ClientLimits{0, 3, 0, {}});
    int unknownAnswered = 0;
    for (int guess = 0; guess < 10; ++guess) {
        unknownAnswered += ping("GUESS" + std::to_string(guess), {"10.0.0.1"}, "lookup", "me");
    }
    EXPECT_EQ(unknownAnswered, 0);
    EXPECT_FALSE(ping(kKnownPlayer, {"10.0.0.1"}, "lookup", "me")) << "out of guesses";
    EXPECT_TRUE(ping(kKnownPlayer, {"10.0.0.2"}, "lookup", "me"));
    EXPECT_TRUE(ping("", {"10.0.0.1"}, "ping", "me")) << "a request naming no player still passes";
}

// Behind a trusted proxy each client has its own bucket, by the address the proxy appended;
// a forwarded address from anyone else counts for nothing.
TEST_F(DispatcherRateLimitTest, TrustedProxiesForwardTheClientsAddress) {
    limit(0, ClientLimits{1, 0, 0, {"127.0.0.1"}});
    EXPECT_EQ(answered("", {"127.0.0.1", "10.1.1.1"}, 3), 2);
    EXPECT_EQ(answered("", {"127.0.0.1", "10.9.9.9, 10.1.1.2"}, 3), 2)
        << "the client's own entry before the proxy's is not believed";
    EXPECT_EQ(answered("", {"127.0.0.1", "10.1.1.2"}, 1), 0);
    EXPECT_EQ(answered("", {"10.0.0.7", "10.2.2.1"}, 2), 2);
    EXPECT_EQ(answered("", {"10.0.0.7", "10.2.2.2"}, 1), 0) << "an untrusted peer is the client";
}

TEST(ClientGateTest, TheClientAddressIsThePeerUnlessATrustedProxyForwardedOne) {
    const ClientGate gate(ClientLimits{0, 0, 0, {"10.0.0.2", "::1"}});
    EXPECT_EQ(gate.clientAddress({"10.0.0.2", "203.0.113.7"}), "203.0.113.7");
    EXPECT_EQ(gate.clientAddress({"::1", "198.51.100.1, 203.0.113.7 "}), "203.0.113.7");
    EXPECT_EQ(gate.clientAddress({"10.0.0.2", ""}), "10.0.0.2");
    EXPECT_EQ(gate.clientAddress({"10.0.0.3", "203.0.113.7"}), "10.0.0.3");
}

}  // namespace
}  // namespace server::testing
