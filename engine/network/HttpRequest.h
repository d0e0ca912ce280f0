#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// One HTTP exchange to perform: plain data, copied into the worker that runs it.
struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Post;
    std::string url;
    // Sent as it is for POST; curl's own form content type applies, no other header is added.
    std::string body;
    // Runs at once on a worker thread of its own instead of waiting in the ordinary queue.
    bool immediate = false;
    // How long this request may take to connect; unset: the client's own connect time-out.
    std::optional<std::chrono::milliseconds> connectTimeout;
};

}  // namespace engine
