/*
 * Sends requests through a long-lived worker that serves a queue, or through a separate worker for
 * immediate ones. Both paths end in perform, which runs the exchange and posts the response with
 * its ticket. The mutex guards the queue and the stop flag; completions stay outside it because
 * the main thread alone handles them.
 */
#include "engine/network/CurlHttpClient.h"

#include <string>
#include <utility>

namespace engine {

CurlHttpClient::CurlHttpClient(MainThreadQueue& mainThread) : workers_(mainThread) {
    workers_.start([this](CurlTransfer& transfer) { serveQueue(transfer); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        const std::lock_guard lock(queueMutex_);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
        queue_.clear();
    }
    queueChanged_.notify_all();
    workers_.shutDown();
}

void CurlHttpClient::send(HttpRequest request, Completion completion) {
    CurlTransfer::Limits limits;
    // Time-outs and body limit are fixed here, so later setter calls leave this request unchanged.
    limits.connectTimeout = request.connectTimeout.value_or(getConnectTimeout());
    limits.totalTimeout = getReadTimeout();
    limits.maxBodyBytes = getMaxBodyBytes();
    Job job{std::move(request), limits, completions_.add(std::move(completion))};
    if (job.request.immediate) {
        workers_.start(
            [this, job = std::move(job)](CurlTransfer& transfer) { perform(transfer, job); });
        return;
    }
    {
        const std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(job));
    }
    queueChanged_.notify_one();
}

void CurlHttpClient::serveQueue(CurlTransfer& transfer) {
    for (;;) {
        std::unique_lock lock(queueMutex_);
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Released before the exchange, so send can queue more requests while it runs.
        lock.unlock();
        perform(transfer, job);
    }
}

void CurlHttpClient::perform(CurlTransfer& transfer, const Job& job) {
    HttpResponse response;
    const CurlTransfer::Result result =
        transfer.perform(job.request, job.limits, [&response](std::string_view chunk) {
            response.body.append(chunk);
            return true;
        });
    if (result.cancelled) {
        return;
    }
    if (!result.completed) {
        // A transport failure hands over no part of a body.
        response.body.clear();
    }
    // A 404 counts as completed: succeeded is false, yet its status and body still reach the
    // completion.
    response.succeeded = result.succeeded();
    response.statusCode = result.statusCode;
    response.errorMessage = result.errorMessage;
    workers_.post([this, ticket = job.ticket, response = std::move(response)] {
        if (const Completion completion = completions_.take(ticket)) {
            completion(response);
        }
    });
}

}  // namespace engine
