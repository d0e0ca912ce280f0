#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/network/CompletionTickets.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/HttpClient.h"
#include "engine/network/TransferWorkers.h"

namespace engine {

class MainThreadQueue;

// The libcurl HttpClient. Immediate requests each run on a worker thread of their own; the
// others wait in one queue served by a single worker, in order. Answers reach the main thread
// only through the main-thread queue; workers touch nothing else of the program.
class CurlHttpClient final : public HttpClient {
public:
    // Answers are posted to `mainThread`, which must outlive the client.
    explicit CurlHttpClient(MainThreadQueue& mainThread);
    // Cancels the running exchanges, drops the queued ones and joins every worker; no
    // completion runs afterwards, not even one already waiting in the main-thread queue.
    ~CurlHttpClient() override;

    void send(HttpRequest request, Completion completion) override;

private:
    // A worker's part of a request: its completion stays on the main thread under `ticket`.
    struct Job {
        HttpRequest request;
        CurlTransfer::Limits limits;
        CompletionTickets<Completion>::Ticket ticket;
    };

    void serveQueue(CurlTransfer& transfer);
    void perform(CurlTransfer& transfer, const Job& job);

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    // The completions of the requests out; workers carry their tickets only.
    CompletionTickets<Completion> completions_;
    TransferWorkers workers_;
};

}  // namespace engine
