#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "engine/base/InstalledService.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine {

// Sends HTTP requests off the main thread and hands each answer back on it. One client is
// installed process-wide (the libcurl one in the program, a fake in tests). Main thread only.
class HttpClient : public InstalledService<HttpClient> {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{30'000};
    static constexpr std::size_t kDefaultMaxBodyBytes = 4 * 1024 * 1024;

    HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    virtual ~HttpClient() = default;

    // Starts the request; the completion runs once on the main thread with the outcome, unless
    // the client shuts down first.
    virtual void send(HttpRequest request, Completion completion) = 0;

    // Applies to requests sent afterwards that name no connect time-out of their own.
    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    std::chrono::milliseconds getConnectTimeout() const { return connectTimeout_; }
    // The longest a whole exchange may take, so that no request hangs for ever.
    void setReadTimeout(std::chrono::milliseconds timeout) { readTimeout_ = timeout; }
    std::chrono::milliseconds getReadTimeout() const { return readTimeout_; }
    // An answer whose body grows beyond this many bytes is abandoned and fails like a broken
    // connection, so that no server can make the client hold an unbounded body; zero for no limit.
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    std::size_t getMaxBodyBytes() const { return maxBodyBytes_; }

private:
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
    std::chrono::milliseconds readTimeout_ = kDefaultReadTimeout;
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

}  // namespace engine
