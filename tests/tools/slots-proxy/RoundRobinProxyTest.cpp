/*
 * Checks the round-robin proxy in front of two real HTTP servers, all on loopback ports. Each
 * backend puts its name into its answers and counts what it receives, so a test can tell which one
 * served a request and whether any did. Requests travel from the client through the proxy to a
 * backend, and post() folds the status and body into one string for comparison. The tests cover
 * taking turns, passing over a stopped backend, the forwarded address and a path that is not
 * forwarded.
 */
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include <gtest/gtest.h>

#include "server/base/Logger.h"
#include "server/http/HttpServer.h"
#include "tools/slots-proxy/RoundRobinProxy.h"

namespace tools {
namespace {

// Two backends that answer with their own name, behind a proxy on a free port. The endpoint
// "forwarded" and the route "/forwarded" answer the X-Forwarded-For the backend received.
class RoundRobinProxyTest : public ::testing::Test {
protected:
    // The setup is here and not in a constructor because the ASSERT macros return from the
    // function, which a constructor does not allow.
    void SetUp() override {
        std::vector<ProxyBackend> addresses;
        for (const std::string name : {"a", "b"}) {
            // The handlers run long after this loop, so each captures its own copy of the name.
            auto backend = std::make_unique<server::HttpServer>(
                [this, name](std::string_view endpoint, std::string_view body,
                             const server::RequestOrigin& origin) {
                    ++received_;
                    if (endpoint == "forwarded") {
                        return std::optional(
                            server::WebResponse::sealed(std::string(origin.forwardedFor)));
                    }
                    // A spin with body "x" at backend "a" answers "a:spin:x".
                    return std::optional(server::WebResponse::sealed(
                        name + ":" + std::string(endpoint) + ":" + std::string(body)));
                },
                2, server::Logger::silent());
            // Uses 201 and JSON, so a proxy that put its own status in place of the backend's
            // would be noticed.
            backend->addPost("/accounts/login", [this, name](const server::WebRequest& request) {
                ++received_;
                return server::WebResponse{201, "application/json", name + request.body, {}};
            });
            backend->addPost("/forwarded", [this](const server::WebRequest& request) {
                ++received_;
                return server::WebResponse{200, "text/plain", request.forwardedFor, {}};
            });
            // The backends do offer this route, so a 404 for it comes from the proxy and not from
            // a backend without the path.
            backend->addPost("/dev-identity/login", [this](const server::WebRequest&) {
                ++received_;
                return server::WebResponse{200, "application/json", "{}", {}};
            });
            // Port 0 lets the system choose a free port, and bind returns the one chosen.
            const auto port = backend->bind("127.0.0.1", 0);
            ASSERT_TRUE(port);
            backend->start();
            addresses.push_back(ProxyBackend{"127.0.0.1", *port});
            backends_.push_back(std::move(backend));
        }
        proxy_ = std::make_unique<RoundRobinProxy>(addresses, 2);
        const auto port = proxy_->listen("127.0.0.1", 0);
        ASSERT_TRUE(port);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", *port);
    }

    // Gives "200 body", or "no answer" when the exchange itself failed. An empty body leaves the
    // space at the end.
    std::string post(const std::string& path, const std::string& body,
                     const httplib::Headers& headers = {}) {
        const auto answer = client_->Post(path, headers, body, "text/plain");
        return answer ? std::to_string(answer->status) + " " + answer->body : "no answer";
    }

    // Server threads increment this, hence the atomic. Members are destroyed in reverse order, so
    // the client goes first, then the proxy, then the backends, and the counter outlives the
    // handlers that use it.
    std::atomic<int> received_{0};
    std::vector<std::unique_ptr<server::HttpServer>> backends_;
    std::unique_ptr<RoundRobinProxy> proxy_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(RoundRobinProxyTest, RequestsGoToTheBackendsInTurn) {
    const std::string first = post("/slots/spin.do", "x");
    const std::string second = post("/slots/spin.do", "y");
    // Either backend may come first. In "200 a:spin:x" the character at index 4 is the backend's
    // name, and the rest from index 5 does not depend on it.
    EXPECT_TRUE(first == "200 a:spin:x" || first == "200 b:spin:x") << first;
    EXPECT_NE(first.substr(4, 1), second.substr(4, 1)) << second;
    EXPECT_EQ(second.substr(5), ":spin:y");
}

TEST_F(RoundRobinProxyTest, OtherRoutesKeepTheirStatusAndBody) {
    const std::string answer = post("/accounts/login", R"({"name":"ann"})");
    EXPECT_TRUE(answer == R"(201 a{"name":"ann"})" || answer == R"(201 b{"name":"ann"})") << answer;
}

TEST_F(RoundRobinProxyTest, ABackendThatIsGoneIsPassedOver) {
    backends_.front()->stop();
    // Four requests over two backends make the stopped one's turn come up, and the client must
    // still get an answer from "b" each time.
    for (int request = 0; request < 4; ++request) {
        EXPECT_EQ(post("/slots/spin.do", std::to_string(request)),
                  "200 b:spin:" + std::to_string(request));
    }
}

// The instances limit each client by the last X-Forwarded-For entry, the proxy's own.
TEST_F(RoundRobinProxyTest, TheClientsAddressIsAppendedToWhatItForwarded) {
    for (const std::string path : {"/slots/forwarded.do", "/forwarded"}) {
        // Without the header the client's address stands alone. With it, the address follows the
        // existing entry after a comma, and the entry itself is kept.
        EXPECT_EQ(post(path, "data=x&t=1"), "200 127.0.0.1") << path;
        EXPECT_EQ(post(path, "data=x&t=1", {{"X-Forwarded-For", "203.0.113.9"}}),
                  "200 203.0.113.9, 127.0.0.1")
            << path;
    }
}

TEST_F(RoundRobinProxyTest, TheIdentityProviderIsNeverForwarded) {
    EXPECT_EQ(post("/dev-identity/login", R"({"name":"Ann"})"), "404 ");
    // Shows that the request was turned away before it reached a backend.
    EXPECT_EQ(received_.load(), 0);
}

}  // namespace
}  // namespace tools
