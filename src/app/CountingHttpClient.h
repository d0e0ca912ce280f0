#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/network/HttpClient.h"

// An HttpClient that passes every request to another one and counts the requests sent and
// the exchanges that failed (no answer, or a status other than 2xx), for the tour's report, and
// the requests still waiting for their answer (completions run on the main thread).
class CountingHttpClient final : public engine::HttpClient {
public:
    explicit CountingHttpClient(engine::HttpClient& inner) : inner_(inner) {}

    // Told of each request as it goes out and of each exchange once its completion ran (main
    // thread), with the request's URL.
    struct Observer {
        std::function<void(const std::string& url)> sent;
        std::function<void(const std::string& url, bool succeeded)> finished;
    };

    void send(engine::HttpRequest request, Completion completion) override;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    std::size_t requests() const { return requests_; }
    std::size_t failedRequests() const { return failedRequests_; }
    std::size_t inFlight() const { return inFlight_; }

private:
    engine::HttpClient& inner_;
    std::size_t requests_ = 0;
    std::size_t failedRequests_ = 0;
    std::size_t inFlight_ = 0;
    Observer observer_;
};
