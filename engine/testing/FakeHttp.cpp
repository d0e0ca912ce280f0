/*
 * Captures HTTP requests instead of sending them and lets a test answer each by its index. An
 * answer goes to the main-thread queue at once or waits in late_ until advanceFrame has counted it
 * down.
 */
#include "engine/testing/FakeHttp.h"

#include <string_view>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/director/MainThreadQueue.h"

namespace engine::testing {
namespace {

std::string endpointOf(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = url.rfind('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    return std::string(name.substr(0, name.rfind('.')));
}

}  // namespace

FakeHttp::FakeHttp(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

void FakeHttp::send(HttpRequest request, Completion completion) {
    std::string endpoint = endpointOf(request.url);
    requests_.push_back({std::move(request), std::move(endpoint), std::move(completion)});
    // Runs after the request is stored, so the observer can already answer it by the id it
    // receives.
    if (sendObserver_) {
        sendObserver_(requests_.size() - 1);
    }
}

const FakeHttp::CapturedRequest& FakeHttp::request(std::size_t id) const {
    ENGINE_ASSERT(id < requests_.size());
    return requests_[id];
}

std::vector<std::size_t> FakeHttp::unansweredIds() const {
    std::vector<std::size_t> ids;
    for (std::size_t id = 0; id < requests_.size(); ++id) {
        // A dropped request has no completion and is left out, though it was not answered.
        if (requests_[id].answerCount == 0 && requests_[id].completion) {
            ids.push_back(id);
        }
    }
    return ids;
}

void FakeHttp::respond(std::size_t id, HttpResponse response, int framesLate) {
    ENGINE_ASSERT(id < requests_.size() && framesLate >= 0);
    // Counted when the answer is given, not when it is delivered, so a late answer already takes
    // the request off the unanswered list.
    ++requests_[id].answerCount;
    if (framesLate == 0) {
        deliver(id, std::move(response));
    } else {
        late_.push_back({id, std::move(response), framesLate});
    }
}

void FakeHttp::answer(std::size_t id, std::string body, int framesLate) {
    HttpResponse response;
    response.succeeded = true;
    response.statusCode = 200;
    response.body = std::move(body);
    respond(id, std::move(response), framesLate);
}

void FakeHttp::fail(std::size_t id, int framesLate) {
    HttpResponse response;
    response.errorMessage = "connection refused";
    respond(id, std::move(response), framesLate);
}

void FakeHttp::drop(std::size_t id) {
    ENGINE_ASSERT(id < requests_.size());
    // An answer still waiting in late_ is then discarded by deliver; one already posted holds its
    // own copy of the completion and still runs.
    requests_[id].completion = nullptr;
}

void FakeHttp::advanceFrame() {
    std::vector<LateResponse> waiting;
    for (LateResponse& late : late_) {
        // Tests the count before lowering it: with framesLate 1, the first call lowers it to 0 and
        // keeps the entry, and the second delivers it.
        if (late.framesLeft-- == 0) {
            deliver(late.id, std::move(late.response));
        } else {
            waiting.push_back(std::move(late));
        }
    }
    late_ = std::move(waiting);
}

void FakeHttp::deliver(std::size_t id, HttpResponse response) {
    // The copy leaves the request answerable again, so a test can deliver a duplicate response.
    Completion completion = requests_[id].completion;
    if (!completion) {
        return;
    }
    mainThread_.post([completion = std::move(completion), response = std::move(response)] {
        completion(response);
    });
}

}  // namespace engine::testing
