/*
 * Runs downloads on workers and reports their outcome on the main thread. The completion is filed
 * under a ticket, the worker streams the body into a partial file, and a posted closure redeems
 * the ticket. A cancelled download posts nothing.
 */
#include "engine/network/CurlDownloader.h"

#include <utility>

#include "engine/network/PartialFile.h"

namespace engine {

CurlDownloader::CurlDownloader(MainThreadQueue& mainThread) : workers_(mainThread) {}

CurlDownloader::~CurlDownloader() {
    // Workers and posted closures use this object, so they are shut down before its members go.
    workers_.shutDown();
}

CurlTransfer::Limits CurlDownloader::defaultLimits() {
    CurlTransfer::Limits limits;
    limits.connectTimeout = std::chrono::seconds(10);
    limits.totalTimeout = std::chrono::minutes(5);
    limits.stallTimeout = std::chrono::seconds(30);
    limits.followRedirects = true;
    limits.maxBodyBytes = kDefaultMaxBytes;
    return limits;
}

void CurlDownloader::download(std::string url, std::string targetPath, Completion completion) {
    // The limits are copied on the main thread, so a later setLimits cannot race with the worker.
    workers_.start([this, url = std::move(url), targetPath = std::move(targetPath),
                    ticket = completions_.add(std::move(completion)),
                    limits = limits_](CurlTransfer& transfer) {
        const bool succeeded = fetch(transfer, url, targetPath, limits);
        if (transfer.isCancelled()) {
            return;
        }
        workers_.post([this, ticket, succeeded] {
            if (const Completion taken = completions_.take(ticket)) {
                taken(succeeded);
            }
        });
    });
}

bool CurlDownloader::fetch(CurlTransfer& transfer, const std::string& url,
                           const std::string& targetPath, const CurlTransfer::Limits& limits) {
    PartialFile file(targetPath);
    if (!file.isOpen()) {
        return false;
    }
    HttpRequest request;
    request.method = HttpRequest::Method::Get;
    request.url = url;
    const CurlTransfer::Result result = transfer.perform(
        request, limits, [&file](std::string_view chunk) { return file.append(chunk); });
    // The commit comes last: after a failure or cancellation it is skipped, and the destructor of
    // the partial file removes what was written.
    return result.succeeded() && !transfer.isCancelled() && file.commit();
}

}  // namespace engine
