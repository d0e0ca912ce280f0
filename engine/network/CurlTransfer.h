#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/network/HttpRequest.h"

namespace engine {

// One libcurl handle that runs HTTP transfers to their end on the calling thread, one at a
// time; another thread may cancel it. Reusing one transfer for several requests keeps its
// connections alive between them. Only http and https URLs are followed.
class CurlTransfer {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{10'000};
        // The longest the whole exchange may take; zero for no limit.
        std::chrono::milliseconds totalTimeout{0};
        // Fails when less than one byte a second arrives for this long; zero for no limit.
        std::chrono::seconds stallTimeout{0};
        bool followRedirects = false;
        // Fails a body that grows beyond this; zero for no limit.
        std::size_t maxBodyBytes = 0;
    };

    // Receives the body as it arrives; false aborts the transfer.
    using BodySink = std::function<bool(std::string_view chunk)>;

    struct Result {
        // The exchange ran to its end without a transport error (any HTTP status).
        bool completed = false;
        bool cancelled = false;
        long statusCode = 0;
        std::string errorMessage;

        bool succeeded() const { return completed && statusCode >= 200 && statusCode < 300; }
    };

    CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer();

    Result perform(const HttpRequest& request, const Limits& limits, const BodySink& sink);

    // Callable from any thread: ends the running transfer at once and every later one before
    // it starts.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

private:
    void configure(const HttpRequest& request, const Limits& limits, void* bodyState,
                   char* errorBuffer);
    // The libcurl result code of the transfer, or -1 when it was cancelled.
    int runToEnd();

    // libcurl's easy and multi handles (both `void` typedefs in libcurl), kept opaque here so
    // that users of the backends need no libcurl header.
    void* easy_;
    void* multi_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
