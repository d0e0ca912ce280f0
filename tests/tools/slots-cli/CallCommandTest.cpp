/*
 * Runs the call command against a loopback HTTP server and checks what it prints, its exit codes
 * and that the build's cipher pass stays out of its output. The fixture opens each request with
 * the same pass, echoes the parameters together with a status and the envelope's time, and seals
 * the answer again. A parameter that comes out as it went in has therefore passed through
 * encoding, sealing and opening in both directions.
 */
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "protocol/MessageCodec.h"
#include "protocol/ParameterCodec.h"
#include "tests/engine/network/LoopbackServer.h"
#include "tests/tools/slots-cli/CliRunner.h"
#include "tools/slots-cli/CallCommand.h"

namespace {

// A game server that answers each endpoint with the parameters it received, sealed.
class CallCommandTest : public ::testing::Test {
protected:
    CallCommandTest() {
        // httplib tries routes in the order they were added and takes the first match. The pattern
        // below also matches "garbled", so this route has to come first.
        server_.routes().Post("/slots/garbled.do",
                              [](const httplib::Request&, httplib::Response& response) {
                                  response.set_content("not a cipher text", "text/plain");
                              });
        server_.routes().Post(R"(/slots/(\w+)\.do)", [this](const httplib::Request& request,
                                                            httplib::Response& response) {
            const auto body = protocol::MessageCodec::parseRequestBody(request.body);
            // A body that does not parse or open leaves the answer with only "status" and "t". The
            // at() calls for echoed parameters then throw and fail the test.
            const auto params = body ? codec_.openParameters(body->data) : std::nullopt;
            protocol::ParameterMap answer = params.value_or(protocol::ParameterMap{});
            // Written after the echoed parameters, so a "status" or "t" sent by the client is
            // overwritten.
            answer["status"] = request.matches[1] == "refused" ? "fail" : "ok";
            answer["t"] = body ? std::to_string(body->unixTime) : "";
            response.set_content(codec_.seal(protocol::ParameterCodec::encode(answer)),
                                 "text/plain");
        });
        server_.start();
    }

    // Declared before the server, and so destroyed after it, because the route handler seals and
    // opens with this codec.
    const protocol::MessageCodec codec_{config::kCipherPass};
    LoopbackServer server_;
};

// Strips the closing newline before decoding. Output that is empty or lacks the newline gives
// nullopt, so the tests check the line ending too.
std::optional<protocol::ParameterMap> printedAnswer(const CliOutcome& outcome) {
    if (outcome.out.empty() || outcome.out.back() != '\n') {
        return std::nullopt;
    }
    return protocol::ParameterCodec::decode(outcome.out.substr(0, outcome.out.size() - 1));
}

TEST_F(CallCommandTest, PrintsTheDecryptedAnswerOfTheRealEnvelope) {
    // The value of "pn" holds '+', '/' and '=', which parameter encoding must escape. Its own '='
    // signs also show that the argument is split at the first one only.
    const CliOutcome outcome = runSlotsCli({"call", "--server", server_.url(""), "loadinfo",
                                            "uid=12345", "pn=a+b/c==", "lt=1700000000"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto answer = printedAnswer(outcome);
    ASSERT_TRUE(answer.has_value()) << outcome.out;
    EXPECT_EQ(answer->at("uid"), "12345");
    EXPECT_EQ(answer->at("pn"), "a+b/c==");
    EXPECT_EQ(answer->at("lt"), "1700000000");
    EXPECT_EQ(answer->at("status"), "ok");
}

TEST_F(CallCommandTest, AddsTheClientTimeWhenNoLtIsGiven) {
    const CliOutcome outcome = runSlotsCli({"call", "--server", server_.url("/"), "handshake"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto answer = printedAnswer(outcome);
    ASSERT_TRUE(answer.has_value()) << outcome.out;
    // Compares the parameter with the envelope's time. Two separate clock readings could fall on
    // either side of a second and differ.
    EXPECT_EQ(answer->at("lt"), answer->at("t"));
}

TEST_F(CallCommandTest, ReportsRefusalsAndFailuresWithTheirExitCodes) {
    const CliOutcome refused = runSlotsCli({"call", "--server", server_.url(""), "refused"});
    // A refusal is still a readable answer, so it is printed and exits with 2. The failures below
    // exit with 1.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.out.find(R"("status":"fail")"), std::string::npos);

    const CliOutcome garbled = runSlotsCli({"call", "--server", server_.url(""), "garbled"});
    EXPECT_EQ(garbled.exitCode, 1);
    EXPECT_TRUE(garbled.out.empty());

    const std::string closed = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());
    const CliOutcome unreachable = runSlotsCli({"call", "--server", closed, "handshake"});
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_NE(unreachable.err.find("failed"), std::string::npos);

    // The parameter "=1" has an empty name, which is an error even though the server is reachable.
    const CliOutcome malformed = runSlotsCli({"call", "--server", server_.url(""), "x", "=1"});
    EXPECT_EQ(malformed.exitCode, 1);
    for (const CliOutcome& outcome : {refused, garbled, unreachable, malformed}) {
        EXPECT_EQ(outcome.err.find(config::kCipherPass), std::string::npos);
        EXPECT_EQ(outcome.out.find(config::kCipherPass), std::string::npos);
    }
}

}  // namespace
