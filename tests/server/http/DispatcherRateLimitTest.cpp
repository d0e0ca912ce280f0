#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../TestDatabase.h"
#include "protocol/MessageCodec.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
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
    }
    // True when the request from `address` for player `uid` was answered "ok".
    bool ping(const std::string& uid, const std::string& address) {
        const std::string body = protocol::MessageCodec::requestBody(
            codec_.sealParameters({{"uid", uid}, {"lt", std::to_string(clock_.now())}}),
            clock_.now());
        const auto answer = codec_.open(dispatcher_->handle("ping", body, address));
        return answer && answer->find("\"ok\"") != std::string::npos;
    }
    int answered(const std::string& uid, const std::string& address, int requests) {
        int count = 0;
        for (int request = 0; request < requests; ++request) {
            count += ping(uid, address) ? 1 : 0;
        }
        return count;
    }

    TestDatabase database_;
    std::unique_ptr<Store> store_;
    ManualClock clock_{1'800'000'000};
    protocol::MessageCodec codec_{"Test-Pass-For-Codec"};
    std::unique_ptr<Dispatcher> dispatcher_;
};

TEST_F(DispatcherRateLimitTest, UnlimitedUnlessLimitsAreSet) {
    EXPECT_EQ(answered("PLAYER01", "10.0.0.1", 50), 50);
}

// A player may make 1 request per second (bursts of 2), an address 4 (bursts of 8); the test
// runs in far less than the quarter second that would refill one token.
TEST_F(DispatcherRateLimitTest, APlayerAndAnAddressEachGetTheirBurstThenFail) {
    dispatcher_->limitRates(1, 4);
    EXPECT_EQ(answered("PLAYER01", "10.0.0.1", 5), 2);
    // The address has 3 of its 8 left; the second player may use 2 of them.
    EXPECT_EQ(answered("PLAYER02", "10.0.0.1", 5), 2);
    EXPECT_EQ(answered("PLAYER03", "10.0.0.1", 1), 0);
    // Another address has a bucket of its own.
    EXPECT_EQ(answered("PLAYER03", "10.0.0.2", 1), 1);
}

}  // namespace
}  // namespace server::testing
