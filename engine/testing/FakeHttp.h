#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/network/HttpClient.h"

namespace engine {
class MainThreadQueue;
}

namespace engine::testing {

// An HttpClient for tests: keeps every request with its completion until the test answers it,
// with a body, a transport failure, late, more than once, in any order, or never. Answers go
// through the main-thread queue like a real client's, so they run at the start of a frame.
class FakeHttp final : public HttpClient {
public:
    // Called with the id of each request right after it is captured; it may answer it.
    using SendObserver = std::function<void(std::size_t id)>;

    struct CapturedRequest {
        HttpRequest request;
        // The URL's last path segment without its extension ("…/slots/spin.do" gives "spin").
        std::string endpoint;
        Completion completion;
        std::size_t answerCount = 0;
    };

    // Answers are posted to `mainThread`; it must outlive every answer the test gives.
    explicit FakeHttp(MainThreadQueue& mainThread);

    void send(HttpRequest request, Completion completion) override;
    // One observer at a time (scripted answers); null removes it.
    void setSendObserver(SendObserver observer) { sendObserver_ = std::move(observer); }

    // Every request sent, in order; a request's index is its id.
    const std::vector<CapturedRequest>& requests() const { return requests_; }
    const CapturedRequest& request(std::size_t id) const;
    // Ids of the requests not answered yet (dropped ones excluded).
    std::vector<std::size_t> unansweredIds() const;

    // Delivers `response` at the start of the frame that follows `framesLate` further frames
    // (0: the next frame). Answering a request again delivers again, as a faulty network might.
    void respond(std::size_t id, HttpResponse response, int framesLate = 0);
    // A 200 answer with `body`.
    void answer(std::size_t id, std::string body, int framesLate = 0);
    // A transport failure: no connection, no status, no body.
    void fail(std::size_t id, int framesLate = 0);
    // Forgets the completion without running it: the answer never comes.
    void drop(std::size_t id);

    // One frame passed; the harness calls it before each frame's main-thread queue drain.
    void advanceFrame();

private:
    struct LateResponse {
        std::size_t id;
        HttpResponse response;
        int framesLeft;
    };

    void deliver(std::size_t id, HttpResponse response);

    MainThreadQueue& mainThread_;
    std::vector<CapturedRequest> requests_;
    std::vector<LateResponse> late_;
    SendObserver sendObserver_;
};

}  // namespace engine::testing
