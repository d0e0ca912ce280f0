#pragma once

#include <cstddef>

#include "engine/network/HttpClient.h"

// An HttpClient that passes every request to another one and counts the requests sent and
// the exchanges that failed (no answer, or a status other than 2xx), for the tour's report.
class CountingHttpClient final : public engine::HttpClient {
public:
    explicit CountingHttpClient(engine::HttpClient& inner) : inner_(inner) {}

    void send(engine::HttpRequest request, Completion completion) override;

    std::size_t requests() const { return requests_; }
    std::size_t failedRequests() const { return failedRequests_; }
    // Requests sent whose answer (or failure) has not come yet.
    std::size_t inFlight() const { return requests_ - answered_; }

private:
    engine::HttpClient& inner_;
    std::size_t requests_ = 0;
    std::size_t failedRequests_ = 0;
    std::size_t answered_ = 0;
};
