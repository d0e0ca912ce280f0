#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/ParameterMap.h"

// The request transport: encodes and encrypts the parameters into the game's envelope, posts
// them through the installed HttpClient with their own connect time-out, and hands back the
// decrypted answer when its status is "ok". Main thread only.
class ServerTransport {
public:
    // Runs once on the main thread: true with the decrypted answer when its status is "ok",
    // otherwise false with "".
    using Completion = std::function<void(bool ok, const std::string& json)>;

    static constexpr std::chrono::seconds kConnectTimeout{10};

    ServerTransport() = delete;

    // Sends `params` to `endpoint` (immediately on a worker of its own when `immediate`),
    // showing the network wait mask from now until the answer when `showMask`.
    static void connect(std::string_view endpoint, const protocol::ParameterMap& params,
                        Completion completion, bool showMask, bool immediate);
    // The build's server URL unless the command line named another one.
    static void setBaseUrl(std::string_view url);
    static const std::string& getBaseUrl();
};
