#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include <gtest/gtest.h>

#include "tools/slots-proxy/RoundRobinProxy.h"

namespace tools {
namespace {

// A backend that answers every POST with the X-Forwarded-For it received, and counts them.
class EchoBackend {
public:
    EchoBackend() {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            ++received_;
            response.set_content(request.get_header_value("X-Forwarded-For"), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~EchoBackend() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    int received() const { return received_; }

private:
    httplib::Server server_;
    std::atomic<int> received_{0};
    int port_ = 0;
    std::thread thread_;
};

class RoundRobinProxyTest : public ::testing::Test {
protected:
    RoundRobinProxyTest() {
        port_ = proxy_.bindToFreePort("127.0.0.1");
        thread_ = std::thread([this] { proxy_.serve(); });
        while (!proxy_.isRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }
    ~RoundRobinProxyTest() override {
        proxy_.stop();
        thread_.join();
    }

    EchoBackend backend_;
    RoundRobinProxy proxy_{{{"127.0.0.1", backend_.port()}}, 4};
    int port_ = 0;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

// The instances limit each client by the last X-Forwarded-For entry, the proxy's own.
TEST_F(RoundRobinProxyTest, TheClientsAddressIsAppendedToWhatItForwarded) {
    const auto plain = client_->Post("/slots/handshake.do", "data=x&t=1", "text/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "127.0.0.1");
    const auto claimed = client_->Post("/slots/handshake.do", {{"X-Forwarded-For", "203.0.113.9"}},
                                       "data=x&t=1", "text/plain");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->body, "203.0.113.9, 127.0.0.1");
}

TEST_F(RoundRobinProxyTest, TheIdentityProviderIsNeverForwarded) {
    const auto answer =
        client_->Post("/dev-identity/login", R"({"name":"Ann"})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(backend_.received(), 0);
}

}  // namespace
}  // namespace tools
