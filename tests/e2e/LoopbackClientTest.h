#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/network/CurlHttpClient.h"
#include "engine/testing/Harness.h"
#include "tests/support/FrameWait.h"
#include "tests/support/TemporaryPlayerStore.h"

// The client's side of a test against a server on loopback: the harness, the player's store on
// a temporary disk, the libcurl HTTP client and the generated content; the destructor puts the
// harness's HTTP, the default server address and the search paths back.
class LoopbackClientTest : public ::testing::Test {
protected:
    explicit LoopbackClientTest(const std::string& device);
    ~LoopbackClientTest() override;

    // Sends the client's requests to `baseUrl` through libcurl.
    void connectTo(const std::string& baseUrl);
    // Closes the session and the client's keep-alive connections, which lets a server stop at
    // once; a second call does nothing.
    void disconnect();
    // The generated content at hd resolution with `sheets` loaded.
    void loadContent(std::span<const char* const> sheets);
    bool stepUntil(const std::function<bool()>& done, double wallSeconds = 30.0) {
        return FrameWait::stepUntilArrived(harness_, done, wallSeconds);
    }

    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_;
    std::unique_ptr<engine::CurlHttpClient> curl_ =
        std::make_unique<engine::CurlHttpClient>(harness_.director().getMainThreadQueue());

private:
    void unloadContent();

    std::vector<std::string> savedSearchPaths_;
    bool contentLoaded_ = false;
};
