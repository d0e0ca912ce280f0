/*
 * Wraps another client: a request gets this object's timeouts and a completion that updates the
 * counters, which captures `this`, so the object must outlive its requests.
 */
#include "app/CountingHttpClient.h"

#include <utility>

void CountingHttpClient::send(engine::HttpRequest request, Completion completion) {
    ++requests_;
    ++inFlight_;
    if (observer_.sent) {
        observer_.sent(request.url);
    }
    inner_.setConnectTimeout(getConnectTimeout());
    inner_.setReadTimeout(getReadTimeout());
    std::string url = request.url;
    inner_.send(std::move(request),
                [this, url = std::move(url),
                 completion = std::move(completion)](const engine::HttpResponse& response) {
                    // Lowered before the completion runs, so code inside it no longer counts the
                    // answered request as waiting.
                    --inFlight_;
                    if (!response.succeeded) {
                        ++failedRequests_;
                    }
                    completion(response);
                    if (observer_.finished) {
                        observer_.finished(url, response.succeeded);
                    }
                });
}
