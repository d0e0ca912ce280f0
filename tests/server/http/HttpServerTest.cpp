#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "LoopbackSocket.h"
#include "server/base/Logger.h"
#include "server/http/HttpServer.h"

namespace server::testing {
namespace {

using std::chrono::milliseconds;

// Deadlines are short so that the cases run quickly; the slack is wide so that a busy machine
// never fails them.
constexpr milliseconds kDeadline{800};
constexpr milliseconds kSlack{3000};
constexpr milliseconds kAnswerWait{5000};

HttpLimits shortLimits() {
    HttpLimits limits;
    limits.requestDeadline = kDeadline;
    limits.idleTimeout = kDeadline;
    limits.maxHeaderFields = 32;
    limits.maxHeaderBytes = 4096;
    limits.maxBodyBytes = 1024;
    limits.connectionsPerAddress = 4;
    return limits;
}

// An HttpServer on one I/O thread, so that any connection holding a thread would stop every
// other one: the game endpoint echoes its endpoint, body, peer address and X-Forwarded-For;
// GET /peer answers the peer address and X-Forwarded-For; GET /held waits until release().
class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override { start(shortLimits()); }
    void TearDown() override {
        release();
        server_.reset();
    }

    void start(const HttpLimits& limits) {
        server_ = std::make_unique<HttpServer>(
            [](std::string_view endpoint, std::string_view body, const RequestOrigin& origin) {
                return std::optional(WebResponse::sealed(
                    std::string(endpoint) + "|" + std::string(body) + "|" +
                    std::string(origin.peerAddress) + "|" + std::string(origin.forwardedFor)));
            },
            1, Logger::silent(), limits);
        server_->addGet("/peer", [](const WebRequest& request) {
            return WebResponse{
                200, "text/plain", request.peerAddress + "|" + request.forwardedFor, {}};
        });
        server_->addGet("/held", [this](const WebRequest&) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return releasing_; });
            return WebResponse{200, "text/plain", "held", {}};
        });
        const auto bound = server_->bind("127.0.0.1", 0);
        ASSERT_TRUE(bound);
        port_ = *bound;
        server_->start();
    }
    void restart(const HttpLimits& limits) {
        server_.reset();
        start(limits);
    }
    void release() {
        std::lock_guard lock(mutex_);
        releasing_ = true;
        released_.notify_all();
    }

    // The answer to one well-formed game request on `socket`.
    static std::string echo(LoopbackSocket& socket, std::string_view body = "ping") {
        if (!socket.send(httpRequest("POST", "/slots/echo.do", body))) {
            return "";
        }
        return socket.readAnswer(kAnswerWait);
    }

    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
};

TEST_F(HttpServerTest, AnswersTheGameEndpointWithThePeerAddress) {
    LoopbackSocket socket(port_, "127.0.0.2");
    ASSERT_TRUE(socket.connected());
    const std::string answer = echo(socket, "sealed");
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\necho|sealed|127.0.0.2|")) << answer;
    ASSERT_TRUE(socket.send(httpRequest("GET", "/peer", "")));
    EXPECT_TRUE(socket.readAnswer(kAnswerWait).ends_with("\r\n\r\n127.0.0.2|"));
    ASSERT_TRUE(socket.send(httpRequest("GET", "/nowhere", "")));
    EXPECT_TRUE(socket.readAnswer(kAnswerWait).starts_with("HTTP/1.1 404"));
}

// A proxy may add a field of its own after the client's instead of extending it: the fields
// count as one list in their order, whose last entry is the proxy's.
TEST_F(HttpServerTest, EveryForwardedForFieldReachesTheRoutesInOrder) {
    LoopbackSocket socket(port_);
    ASSERT_TRUE(socket.connected());
    const std::string fields =
        "X-Forwarded-For: 203.0.113.9\r\nX-Forwarded-For: 198.51.100.4, 127.0.0.9\r\n";
    ASSERT_TRUE(socket.send(httpRequest("POST", "/slots/echo.do", "sealed", fields)));
    const std::string answer = socket.readAnswer(kAnswerWait);
    EXPECT_TRUE(answer.ends_with("|127.0.0.1|203.0.113.9, 198.51.100.4, 127.0.0.9")) << answer;
    ASSERT_TRUE(socket.send(httpRequest("GET", "/peer", "", "x-forwarded-for: 203.0.113.9\r\n")));
    EXPECT_TRUE(socket.readAnswer(kAnswerWait).ends_with("\r\n\r\n127.0.0.1|203.0.113.9"));
}

// Requests the transport refuses from their headers alone, before any body is read; each is
// answered with its status and the connection is closed.
TEST_F(HttpServerTest, RefusesRequestsItWillNotReadWithTheirStatus) {
    std::string manyFields;
    for (int field = 0; field < 40; ++field) {
        manyFields += "X-Field-" + std::to_string(field) + ": 1\r\n";
    }
    const struct {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        // Only the head is sent: an answer proves that the body was never waited for.
        {"oversized Content-Length",
         "POST /slots/echo.do HTTP/1.1\r\nHost: a\r\nContent-Length: 1000000\r\n\r\n", "413"},
        {"chunked body",
         "POST /slots/echo.do HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n"
         "4\r\nping\r\n0\r\n\r\n",
         "411"},
        {"compressed body",
         httpRequest("POST", "/slots/echo.do", "ping", "Content-Encoding: gzip\r\n"), "415"},
        {"too many header fields", httpRequest("POST", "/slots/echo.do", "ping", manyFields),
         "431"},
        {"too large a header",
         httpRequest("POST", "/slots/echo.do", "ping", "X-Big: " + std::string(5000, 'x') + "\r\n"),
         "431"},
        {"malformed request line", "NOT HTTP\r\n\r\n", "400"},
    };
    for (const auto& refused : cases) {
        LoopbackSocket socket(port_);
        ASSERT_TRUE(socket.connected()) << refused.name;
        ASSERT_TRUE(socket.send(refused.request)) << refused.name;
        const std::string answer = socket.readAnswer(kAnswerWait);
        EXPECT_TRUE(answer.starts_with(std::string("HTTP/1.1 ") + refused.status))
            << refused.name << ": " << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << refused.name;
        EXPECT_TRUE(socket.closedWithin(kSlack)) << refused.name;
    }
}

TEST_F(HttpServerTest, BodiesWithinTheLimitAreServed) {
    LoopbackSocket socket(port_);
    const std::string body(1024, 'b');
    EXPECT_TRUE(echo(socket, body).ends_with("echo|" + body + "|127.0.0.1|"));
}

TEST_F(HttpServerTest, SlowSenderIsCutAtTheDeadlineWhileOthersAreServed) {
    LoopbackSocket slow(port_, "127.0.0.3");
    ASSERT_TRUE(slow.connected());
    const std::string request = httpRequest("POST", "/slots/echo.do", "ping");
    const auto started = std::chrono::steady_clock::now();
    std::thread trickle([&] {
        // One byte every 100 ms: the whole request would take several deadlines.
        for (char byte : request) {
            if (!slow.send(std::string_view(&byte, 1))) {
                return;
            }
            std::this_thread::sleep_for(milliseconds(100));
        }
    });
    // The only I/O thread is not held by the slow sender.
    LoopbackSocket normal(port_);
    EXPECT_TRUE(echo(normal).ends_with("echo|ping|127.0.0.1|"));
    trickle.join();
    EXPECT_TRUE(slow.closedWithin(kSlack));
    EXPECT_LT(std::chrono::steady_clock::now() - started, kDeadline + kSlack);
}

TEST_F(HttpServerTest, IdleConnectionsAreClosedBeforeAndBetweenRequests) {
    LoopbackSocket silent(port_);
    LoopbackSocket kept(port_);
    ASSERT_TRUE(echo(kept).starts_with("HTTP/1.1 200"));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(silent.closedWithin(kDeadline + kSlack));
    EXPECT_TRUE(kept.closedWithin(kDeadline + kSlack));
    EXPECT_LT(std::chrono::steady_clock::now() - started, kDeadline + kSlack);
}

TEST_F(HttpServerTest, KeepAliveServesRequestsOneAfterAnother) {
    LoopbackSocket socket(port_);
    for (int request = 0; request < 3; ++request) {
        EXPECT_TRUE(echo(socket, std::to_string(request))
                        .ends_with(std::to_string(request) + "|127.0.0.1|"));
    }
}

TEST_F(HttpServerTest, AddressBeyondItsConnectionShareIsTurnedAway) {
    std::vector<std::unique_ptr<LoopbackSocket>> admitted;
    for (int index = 0; index < shortLimits().connectionsPerAddress; ++index) {
        admitted.push_back(std::make_unique<LoopbackSocket>(port_, "127.0.0.4"));
        ASSERT_TRUE(echo(*admitted.back()).starts_with("HTTP/1.1 200"));
    }
    LoopbackSocket refused(port_, "127.0.0.4");
    EXPECT_EQ(echo(refused), "");
    EXPECT_TRUE(refused.closedWithin(kSlack));
    // Other addresses keep their share, and a closed connection frees its place.
    LoopbackSocket other(port_, "127.0.0.5");
    EXPECT_TRUE(echo(other).starts_with("HTTP/1.1 200"));
    admitted.pop_back();
    std::string answer;
    for (int attempt = 0; attempt < 50 && answer.empty(); ++attempt) {
        LoopbackSocket again(port_, "127.0.0.4");
        answer = echo(again);
    }
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
}

TEST_F(HttpServerTest, HalfClosedClientStillGetsItsAnswer) {
    LoopbackSocket socket(port_);
    ASSERT_TRUE(socket.send(httpRequest("POST", "/slots/echo.do", "last")));
    socket.shutdownWrite();
    EXPECT_TRUE(socket.readAnswer(kAnswerWait).ends_with("echo|last|127.0.0.1|"));
    EXPECT_TRUE(socket.closedWithin(kSlack));
}

TEST_F(HttpServerTest, ExpectContinueIsAnsweredBeforeTheBodyIsRead) {
    LoopbackSocket socket(port_);
    ASSERT_TRUE(
        socket.send("POST /slots/echo.do HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\n"
                    "Expect: 100-continue\r\n\r\n"));
    EXPECT_TRUE(socket.readAnswer(kAnswerWait).starts_with("HTTP/1.1 100 Continue"));
    ASSERT_TRUE(socket.send("body"));
    EXPECT_TRUE(socket.readAnswer(kAnswerWait).ends_with("echo|body|127.0.0.1|"));
}

// While the only I/O thread is held, nothing is accepted: every handshake of the burst must fit
// in the kernel's accept queue, or the clients would wait for a SYN retransmit (1 s and more).
TEST_F(HttpServerTest, BurstOfConnectsFitsTheAcceptQueueAndIsServed) {
    HttpLimits limits = shortLimits();
    limits.connectionsPerAddress = 1000;
    limits.idleTimeout = milliseconds(30000);
    limits.requestDeadline = milliseconds(30000);
    restart(limits);
    LoopbackSocket holder(port_);
    ASSERT_TRUE(holder.send(httpRequest("GET", "/held", "")));
    std::this_thread::sleep_for(milliseconds(100));

    // A dropped SYN is sent again after a second; a handshake that takes that long was dropped.
    constexpr int kBurst = 400;
    constexpr milliseconds kBeforeRetransmit{900};
    std::vector<std::unique_ptr<LoopbackSocket>> burst;
    for (int index = 0; index < kBurst; ++index) {
        burst.push_back(std::make_unique<LoopbackSocket>(port_, "127.0.0.1", kBeforeRetransmit));
        if (!burst.back()->connected()) {
            ADD_FAILURE() << "connection " << index << " of the burst waited for a retransmit";
            burst.pop_back();
            break;
        }
    }
    release();
    EXPECT_TRUE(holder.readAnswer(kAnswerWait).ends_with("held"));
    int served = 0;
    for (const auto& socket : burst) {
        served += echo(*socket).starts_with("HTTP/1.1 200") ? 1 : 0;
    }
    EXPECT_EQ(served, static_cast<int>(burst.size()));
    EXPECT_EQ(burst.size(), static_cast<std::size_t>(kBurst));
}

TEST_F(HttpServerTest, StopReturnsWhileConnectionsAreOpen) {
    LoopbackSocket idle(port_);
    LoopbackSocket partial(port_);
    ASSERT_TRUE(partial.send("POST /slots/echo.do HTTP/1.1\r\n"));
    server_->stop();
    EXPECT_TRUE(idle.closedWithin(kSlack));
    EXPECT_TRUE(partial.closedWithin(kSlack));
}

}  // namespace
}  // namespace server::testing
