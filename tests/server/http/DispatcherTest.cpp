/*
 * Sends sealed requests over HTTP to a test server and checks what the dispatcher does around the
 * endpoints. It covers the time window for "lt", the single form that refusals take, and the
 * replay of a repeated state change, also when the copies arrive at once. Answers are compared in
 * sealed or opened form, and row counts in the store show whether a request really changed
 * anything.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../StoreQueries.h"
#include "TestServer.h"
#include "protocol/Base64.h"
#include "server/http/Dispatcher.h"
#include "server/store/Store.h"

namespace server::testing {
namespace {

class DispatcherTest : public ::testing::Test {
protected:
    // Can be compared byte for byte because sealing the same text with the same pass gives the
    // same result.
    std::string sealedFail() const { return server_.codec().seal(R"({"status":"fail"})"); }
    std::string body(const protocol::ParameterMap& parameters) const {
        return protocol::MessageCodec::requestBody(server_.codec().sealParameters(parameters),
                                                   server_.clock().now());
    }
    // Only "lt" varies between calls. The same value makes the same request, and another value a
    // new login of the same device.
    protocol::ParameterMap guestLogin(const std::string& lt) const {
        return {{"pt", "0"}, {"pa", "device-1"}, {"pn", ""}, {"pi", ""}, {"pf", "2"}, {"lt", lt}};
    }

    TestServer server_;
};

TEST_F(DispatcherTest, ClientTimeIsAcceptedWithinSixtySecondsOfTheServerClock) {
    const std::int64_t now = server_.clock().now();
    // Both ends belong to the window: 60 seconds off is accepted, and 61 is refused below.
    for (std::int64_t offset : {-60, 0, 60}) {
        const auto answer =
            server_.call("handshake", {{"did", "d"}, {"lt", std::to_string(now + offset)}});
        EXPECT_NE(answer, R"({"status":"fail"})") << offset;
    }
    for (std::int64_t offset : {-61, 61, -100000}) {
        const auto answer =
            server_.call("handshake", {{"did", "d"}, {"lt", std::to_string(now + offset)}});
        EXPECT_EQ(answer, R"({"status":"fail"})") << offset;
    }
}

TEST_F(DispatcherTest, EveryRefusalIsTheSameSealedFailWhateverWentWrong) {
    // A real player, so that the cases naming this uid are refused for the reason in their label
    // and not for an unknown player.
    const std::string uid = server_.guestLogin("device-1");
    const protocol::MessageCodec otherPass("Another-Pass-123456");
    const std::string lt = server_.lt();
    const struct {
        const char* what;
        std::string endpoint;
        std::string body;
    } cases[] = {
        {"no lt", "loadinfo", body({{"uid", uid}})},
        {"lt not a number", "loadinfo", body({{"uid", uid}, {"lt", "12a"}})},
        {"unknown player", "loadinfo", body({{"uid", "ZZZZZZZZ"}, {"lt", lt}})},
        {"missing parameter", "handshake", body({{"lt", lt}})},
        {"unknown endpoint", "withdrawEverything", body({{"me", uid}, {"lt", lt}})},
        {"empty body", "handshake", ""},
        {"not a request body", "handshake", "hello world"},
        {"data is not Base64", "handshake", "data=%%%%&t=1"},
        {"data of another pass", "handshake",
         protocol::MessageCodec::requestBody(otherPass.sealParameters({{"did", "d"}, {"lt", lt}}),
                                             1)},
        {"JSON that is not a parameter object", "handshake",
         protocol::MessageCodec::requestBody(server_.codec().seal(R"(["did","lt"])"), 1)},
        {"cipher text cut short", "handshake",
         protocol::MessageCodec::requestBody(protocol::Base64::encode("0123456789"), 1)},
    };
    for (const auto& refusal : cases) {
        EXPECT_EQ(server_.postRaw(refusal.endpoint, refusal.body), sealedFail()) << refusal.what;
    }
    // A body above the limit never reaches the dispatcher: the transport refuses it from its
    // Content-Length (413), unread.
    const std::string tooLarge = "data=" + std::string(Dispatcher::kMaxBodyBytes, 'A') + "&t=1";
    // The text around the filler adds 5 + 4 = 9 bytes, which puts the body just over the limit.
    // The transport's refusal shows up as no value, unlike the sealed fail above.
    EXPECT_EQ(server_.postRaw("handshake", tooLarge), std::nullopt);
}

TEST_F(DispatcherTest, ARepeatedStateChangeGetsTheFirstAnswerAndChangesNothing) {
    const std::string lt = server_.lt();
    const auto first = server_.postRaw("login", body(guestLogin(lt)));
    // Ten seconds keep the old "lt" inside its window, so the repeat reaches the replay instead of
    // being refused as stale.
    server_.clock().advance(10);
    const auto repeated = server_.postRaw("login", body(guestLogin(lt)));
    ASSERT_TRUE(first);
    EXPECT_EQ(repeated, first);
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM logins"), 1);

    // The same request with a new "lt" is a new request.
    server_.postRaw("login", body(guestLogin(server_.lt())));
    // The same device logs in again, which adds a login but no second player.
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM logins"), 2);
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM players"), 1);
}

TEST_F(DispatcherTest, ParallelIdenticalFirstLoginsCreateOnePlayer) {
    const std::string requestBody = body(guestLogin(server_.lt()));
    const int port = server_.port();
    std::vector<std::string> answers(16);
    std::vector<std::thread> clients;
    clients.reserve(answers.size());
    for (std::string& answer : answers) {
        // Each thread writes to its own element of a vector that no longer grows, and the joins
        // below come before the captured body goes out of scope.
        clients.emplace_back([&answer, &requestBody, port] {
            // A client per thread gives each request its own connection, so that they can overlap.
            httplib::Client client("127.0.0.1", port);
            client.set_tcp_nodelay(true);
            if (auto result = client.Post("/slots/login.do", requestBody, "text/plain")) {
                answer = result->body;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    for (const std::string& answer : answers) {
        EXPECT_EQ(answer, answers.front());
    }
    // Equal answers alone would also fit sixteen refusals. This check and the counts below show
    // that one login went through.
    EXPECT_NE(server_.codec().open(answers.front()), R"({"status":"fail"})");
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM players"), 1);
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM logins"), 1);
}

}  // namespace
}  // namespace server::testing
