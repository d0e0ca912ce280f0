#include "app/CountingHttpClient.h"

#include <utility>

void CountingHttpClient::send(engine::HttpRequest request, Completion completion) {
    ++requests_;
    inner_.setConnectTimeout(getConnectTimeout());
    inner_.setReadTimeout(getReadTimeout());
    inner_.send(std::move(request),
                [this, completion = std::move(completion)](const engine::HttpResponse& response) {
                    ++answered_;
                    if (!response.succeeded) {
                        ++failedRequests_;
                    }
                    completion(response);
                });
}
