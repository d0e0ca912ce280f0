/*
 * Checks the HTTP client against a server on the local machine: what is sent, how failures and
 * limits are reported, how requests run side by side, and what happens when the client is
 * destroyed. Each test sets up its routes, starts the server and creates a client that shares the
 * fixture's main-thread queue. An answer passes from the exchange into that queue and reaches its
 * completion only when the test drains it. Variables written by completions therefore need no
 * lock, while those shared between server threads do.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/MainThreadQueue.h"
#include "engine/network/CurlHttpClient.h"
#include "tests/engine/network/LoopbackServer.h"
#include "tests/engine/network/ThreadProbe.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Requests are immediate unless the caller asks otherwise; passing false puts them among those
    // that run one after another.
    HttpRequest post(const std::string& path, std::string body, bool immediate = true) {
        HttpRequest request;
        request.url = server_.url(path);
        request.body = std::move(body);
        request.immediate = immediate;
        return request;
    }

    // Sends and waits, draining the main-thread queue, for the answer.
    HttpResponse exchange(CurlHttpClient& client, HttpRequest request) {
        std::optional<HttpResponse> answer;
        client.send(std::move(request),
                    [&answer](const HttpResponse& response) { answer = response; });
        EXPECT_TRUE(drainUntil(queue_, [&] { return answer.has_value(); }));
        // After a wait without an answer this returns a default response, so the test can go on to
        // its other checks without reading an empty optional.
        return answer.value_or(HttpResponse{});
    }

    LoopbackServer server_;
    MainThreadQueue queue_;
};

TEST_F(CurlHttpClientTest, PostsTheBodyAsItIsAndAnswersOnlyThroughTheMainThreadQueue) {
    std::string received;
    std::string contentType;
    server_.routes().Post("/slots/spin.do",
                          [&](const httplib::Request& request, httplib::Response& response) {
                              // The body is recorded as it arrives. Characters such as +, / and =
                              // would change under form encoding, so the later comparison shows
                              // that the client does not encode the body itself.
                              received = request.body;
                              contentType = request.get_header_value("Content-Type");
                              response.set_content("c2VhbGVk+/==", "text/plain");
                          });
    server_.start();
    CurlHttpClient client(queue_);

    std::optional<HttpResponse> answer;
    client.send(post("/slots/spin.do", "data=ab+c/d==&t=1700000000"),
                [&answer](const HttpResponse& response) { answer = response; });
    // Waits for the answer to reach the queue without draining it. This creates the moment in
    // which the answer exists but the completion must not have run.
    while (queue_.pendingCount() == 0) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(answer.has_value()) << "the completion ran before the main thread drained";
    queue_.drain();

    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->statusCode, 200);
    EXPECT_EQ(answer->body, "c2VhbGVk+/==");
    EXPECT_EQ(received, "data=ab+c/d==&t=1700000000");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
}

TEST_F(CurlHttpClientTest, HttpErrorsAndRefusedConnectionsAreFailures) {
    server_.routes().Post("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
    });
    server_.start();
    CurlHttpClient client(queue_);

    const HttpResponse serverError = exchange(client, post("/broken", "x"));
    EXPECT_FALSE(serverError.succeeded);
    // The request fails, but the status is kept, so a caller can tell a server's refusal from a
    // failed connection, which has status 0 and an error message.
    EXPECT_EQ(serverError.statusCode, 500);

    HttpRequest refused = post("/", "x");
    // Replaces the address built by post() with a port on which nothing accepts connections.
    refused.url = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/slots/x.do";
    const HttpResponse noConnection = exchange(client, refused);
    EXPECT_FALSE(noConnection.succeeded);
    EXPECT_EQ(noConnection.statusCode, 0);
    EXPECT_FALSE(noConnection.errorMessage.empty());
}

TEST_F(CurlHttpClientTest, AnAnswerSlowerThanTheReadTimeOutFails) {
    server_.routes().Post("/slow", [this](const httplib::Request&, httplib::Response& response) {
        // The handler is held until the test has its answer, so only the client's limit of 150 ms
        // can end the exchange.
        server_.waitForRelease();
        response.set_content("late", "text/plain");
    });
    server_.start();
    CurlHttpClient client(queue_);
    client.setReadTimeout(150ms);

    const HttpResponse answer = exchange(client, post("/slow", "x"));
    EXPECT_FALSE(answer.succeeded);
    EXPECT_TRUE(answer.body.empty());
    // Frees the waiting handler. Its late body can no longer change the answer checked above.
    server_.release();
}

struct BodyLimitCase {
    // Becomes part of the test's name, so it must be unique and contain only characters that
    // GoogleTest accepts there.
    const char* name;
    // Zero switches the limit off; other values are the largest body that is still accepted.
    std::size_t limit;
    std::size_t bodySize;
    // Sent in chunks without a length, so only the write callback can notice the size.
    bool chunked;
    bool succeeds;
};

class CurlHttpClientBodyLimitTest : public CurlHttpClientTest,
                                    public ::testing::WithParamInterface<BodyLimitCase> {};

TEST_P(CurlHttpClientBodyLimitTest, ABodyBeyondTheLimitIsATransportFailureWithoutBody) {
    const BodyLimitCase& limitCase = GetParam();
    // The handler and the chunk provider refer to this string, which stays alive while the test
    // waits for the answer.
    const std::string body(limitCase.bodySize, 'a');
    server_.routes().Post("/big", [&](const httplib::Request&, httplib::Response& response) {
        if (!limitCase.chunked) {
            response.set_content(body, "text/plain");
            return;
        }
        response.set_chunked_content_provider(
            "text/plain", [&body](std::size_t offset, httplib::DataSink& sink) {
                // A body of 40,000 bytes goes out in pieces of 16,384, 16,384 and 7,232 bytes. The
                // call after that finds the offset at the end and finishes the response.
                constexpr std::size_t kChunk = 16 * 1024;
                if (offset < body.size()) {
                    sink.write(body.data() + offset, std::min(kChunk, body.size() - offset));
                } else {
                    sink.done();
                }
                return true;
            });
    });
    server_.start();
    CurlHttpClient client(queue_);
    // For the default limit the setter is not called, so these cases check the value a new client
    // starts with.
    if (limitCase.limit != HttpClient::kDefaultMaxBodyBytes) {
        client.setMaxBodyBytes(limitCase.limit);
    }

    const HttpResponse answer = exchange(client, post("/big", "x"));
    EXPECT_EQ(answer.succeeded, limitCase.succeeds);
    if (limitCase.succeeds) {
        EXPECT_EQ(answer.body.size(), limitCase.bodySize);
    } else {
        EXPECT_TRUE(answer.body.empty());
        // The text ties the failure to the size limit; a time-out or a lost connection would also
        // leave the body empty.
        EXPECT_NE(answer.errorMessage.find("larger than"), std::string::npos)
            << answer.errorMessage;
    }
}

// The limit is inclusive: a body of exactly the default size passes and one byte more fails. Sizes
// above a limit are tried with a declared length and in chunks, since a declared length can be
// refused before the body is read.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CurlHttpClientBodyLimitTest,
    ::testing::Values(
        BodyLimitCase{"DefaultLimitExactly", HttpClient::kDefaultMaxBodyBytes,
                      HttpClient::kDefaultMaxBodyBytes, false, true},
        BodyLimitCase{"DefaultLimitPlusOneWithLength", HttpClient::kDefaultMaxBodyBytes,
                      HttpClient::kDefaultMaxBodyBytes + 1, false, false},
        BodyLimitCase{"DefaultLimitPlusOneChunked", HttpClient::kDefaultMaxBodyBytes,
                      HttpClient::kDefaultMaxBodyBytes + 1, true, false},
        BodyLimitCase{"SetLimitWithLength", 1024, 4096, false, false},
        BodyLimitCase{"SetLimitChunked", 1024, 40'000, true, false},
        BodyLimitCase{"NoLimit", 0, HttpClient::kDefaultMaxBodyBytes + 1, true, true}),
    [](const ::testing::TestParamInfo<BodyLimitCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(CurlHttpClientTest, ImmediateRequestsRunTogetherWhileQueuedOnesRunInOrder) {
    // Handlers may run on several server threads, so this guards the list of arrivals.
    std::mutex mutex;
    std::vector<std::string> arrivals;
    std::atomic<int> heldRequests = 0;
    server_.routes().Post("/hold",
                          [&](const httplib::Request& request, httplib::Response& response) {
                              // The first immediate request is answered only once the second one
                              // has arrived.
                              if (++heldRequests == 1) {
                                  // If immediate requests ran one after another, the second would
                                  // never arrive to release the first, and the wait for five
                                  // answers would fail.
                                  server_.waitForRelease();
                              } else {
                                  server_.release();
                              }
                              response.set_content(request.body, "text/plain");
                          });
    server_.routes().Post("/order",
                          [&](const httplib::Request& request, httplib::Response& response) {
                              const std::lock_guard lock(mutex);
                              arrivals.push_back(request.body);
                              response.set_content(request.body, "text/plain");
                          });
    server_.start();
    CurlHttpClient client(queue_);

    std::vector<std::string> answers;
    // Runs on the main thread while the queue is drained, so the list of answers needs no lock.
    const auto collect = [&answers](const HttpResponse& response) {
        answers.push_back(response.body);
    };
    client.send(post("/hold", "first"), collect);
    client.send(post("/hold", "second"), collect);
    for (const char* body : {"q1", "q2", "q3"}) {
        client.send(post("/order", body, false), collect);
    }
    // Only the number of answers is checked, because those of immediate and queued requests may
    // mix in different ways.
    ASSERT_TRUE(drainUntil(queue_, [&] { return answers.size() == 5; }));

    const std::lock_guard lock(mutex);
    // The order is taken from the server's side, where it shows how the queued requests were sent,
    // not just how their answers came back.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"q1", "q2", "q3"}));
    EXPECT_EQ(heldRequests.load(), 2);
}

TEST_F(CurlHttpClientTest, ShuttingDownCancelsTheRunningExchangeWithoutAnswering) {
    std::atomic<bool> arrived = false;
    server_.routes().Post("/hang", [&](const httplib::Request&, httplib::Response& response) {
        arrived = true;
        server_.waitForRelease();
        response.set_content("too late", "text/plain");
    });
    server_.start();
    bool answered = false;
    // Taken before the client exists, so the measured time includes its destructor.
    const auto started = std::chrono::steady_clock::now();
    {
        CurlHttpClient client(queue_);
        client.send(post("/hang", "x"), [&answered](const HttpResponse&) { answered = true; });
        // A second request in the queued mode checks that shutting down silences both kinds.
        client.send(post("/hang", "queued", false),
                    [&answered](const HttpResponse&) { answered = true; });
        // Leaves the block only when a request has reached the server, so that the destructor
        // meets a running exchange.
        while (!arrived) {
            std::this_thread::sleep_for(1ms);
        }
    }
    // The handler is released only after this line, so a destructor that waited for the server's
    // answer would not get here in time.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    server_.release();
    queue_.drain();
    EXPECT_FALSE(answered);
    // Checked after the drain: no answer has been added to the queue since.
    EXPECT_EQ(queue_.pendingCount(), 0u);
}

TEST_F(CurlHttpClientTest, AnAnswerWaitingInTheQueueIsDroppedWhenTheClientGoes) {
    server_.routes().Post("/fast", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("answer", "text/plain");
    });
    server_.start();
    bool answered = false;
    {
        CurlHttpClient client(queue_);
        client.send(post("/fast", "x"), [&answered](const HttpResponse&) { answered = true; });
        // Here the exchange is complete and its answer is already queued, unlike in the shutdown
        // test above, where it is cut off. The queue is left undrained so that the client goes
        // first.
        while (queue_.pendingCount() == 0) {
            std::this_thread::sleep_for(1ms);
        }
    }
    // The queued entry outlives the client, so draining must discard it without calling the
    // completion.
    queue_.drain();
    EXPECT_FALSE(answered);
}

// A completion may hold the last reference of a screen (counted without atomics): the workers
// must neither copy nor destroy it, whether its request ran at once or waited in the queue.
TEST_F(CurlHttpClientTest, CompletionsAreCopiedAndDroppedOnTheMainThreadOnly) {
    server_.routes().Post("/fast", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("answer", "text/plain");
    });
    server_.start();
    auto log = std::make_shared<ThreadProbe::Log>();
    int answers = 0;
    {
        CurlHttpClient client(queue_);
        // Covers both ways a completion can travel: with a request that runs at once and with one
        // that waits its turn.
        for (const bool immediate : {true, false}) {
            client.send(post("/fast", "x", immediate),
                        [probe = ThreadProbe(log), &answers](const HttpResponse&) { ++answers; });
        }
        ASSERT_TRUE(drainUntil(queue_, [&] { return answers == 2; }));
    }
    // With the client gone, this clears what is left in the queue, so that the last copies of the
    // probes are dropped before the log is read.
    queue_.drain();
    EXPECT_TRUE(log->onlyOn(std::this_thread::get_id()));
}

}  // namespace
}  // namespace engine
