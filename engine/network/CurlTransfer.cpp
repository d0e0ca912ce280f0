/*
 * Runs one HTTP exchange at a time on the calling thread by driving an easy handle through a multi
 * handle. perform resets and configures the easy handle, attaches it, lets runToEnd pump it, then
 * detaches it and translates the code into a Result. The multi handle is there because its poll
 * can be woken from another thread, which is how cancel interrupts a waiting transfer.
 */
#include "engine/network/CurlTransfer.h"

#include <mutex>

#include <curl/curl.h>

#include "engine/base/Assert.h"

namespace engine {
namespace {

// How long a worker sleeps in libcurl between looks at its transfer when nothing happens;
// cancellation wakes it earlier.
constexpr int kPollMilliseconds = 1000;
constexpr long kMaxRedirects = 5;
// Negative, so it cannot clash with a libcurl result code, which starts at 0.
constexpr int kCancelled = -1;

// Transfers may be constructed on several threads at once; the flag makes one of them initialize
// libcurl while the others wait.
void initializeCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodyState {
    const CurlTransfer::BodySink* sink;
    std::size_t limit;
    std::size_t received = 0;
};

// Returning less than the chunk's length makes libcurl abort the transfer. With a limit of 10 and
// two chunks of 6 bytes, the second raises the total to 12 and is refused before the sink sees it.
std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* state = static_cast<BodyState*>(context);
    const std::size_t length = size * count;
    state->received += length;
    if (state->limit != 0 && state->received > state->limit) {
        return 0;
    }
    return (*state->sink)(std::string_view(data, length)) ? length : 0;
}

}  // namespace

CurlTransfer::CurlTransfer() {
    initializeCurlOnce();
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    ENGINE_ASSERT(easy_ != nullptr && multi_ != nullptr);
}

CurlTransfer::~CurlTransfer() {
    curl_multi_cleanup(multi_);
    curl_easy_cleanup(easy_);
}

void CurlTransfer::cancel() {
    // The flag must be set before the wake-up; otherwise the worker could wake, see no
    // cancellation and go back to sleep for a whole poll interval.
    cancelled_.store(true);
    curl_multi_wakeup(multi_);
}

CurlTransfer::Result CurlTransfer::perform(const HttpRequest& request, const Limits& limits,
                                           const BodySink& sink) {
    Result result;
    if (isCancelled()) {
        result.cancelled = true;
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    BodyState body{&sink, limits.maxBodyBytes};
    // Clears the previous request's options but keeps the live connections for reuse.
    curl_easy_reset(easy_);
    configure(request, limits, &body, errorBuffer);
    // Without this header libcurl may wait for a "100 Continue" before sending a large body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);

    curl_multi_add_handle(multi_, easy_);
    const int code = runToEnd();
    // The handle still refers to the header list, so it is detached before the list is freed.
    curl_multi_remove_handle(multi_, easy_);
    curl_slist_free_all(headers);

    if (code == kCancelled) {
        result.cancelled = true;
        result.errorMessage = "cancelled";
        return result;
    }
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result.statusCode);
    result.completed = code == CURLE_OK;
    // An announced length over the limit fails before any body arrives, leaving the received count
    // at 0; the code is therefore tested as well as the count.
    if (body.limit != 0 && (body.received > body.limit || code == CURLE_FILESIZE_EXCEEDED)) {
        result.errorMessage = "body larger than " + std::to_string(body.limit) + " bytes";
    } else if (!result.completed) {
        result.errorMessage =
            errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(static_cast<CURLcode>(code));
    } else if (!result.succeeded()) {
        result.errorMessage = "HTTP status " + std::to_string(result.statusCode);
    }
    return result;
}

void CurlTransfer::configure(const HttpRequest& request, const Limits& limits, void* bodyState,
                             char* errorBuffer) {
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for time-outs, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &receiveBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, bodyState);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    if (limits.stallTimeout.count() > 0) {
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(limits.stallTimeout.count()));
    }
    if (limits.maxBodyBytes != 0) {
        // Rejects a body whose announced length is too large; receiveBody catches one that
        // announces none.
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits.maxBodyBytes));
    }
    if (limits.followRedirects) {
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    }
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so the request must outlive the transfer. The explicit
        // size lets the body contain zero bytes.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
}

int CurlTransfer::runToEnd() {
    int running = 1;
    while (!isCancelled()) {
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
        if (running == 0) {
            break;
        }
        if (curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
    }
    // Tested again after the loop, so a cancellation that arrives just as the transfer finishes
    // still wins.
    if (isCancelled()) {
        return kCancelled;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            return message->data.result;
        }
    }
    // Without a final message the outcome is unknown, so it counts as a failure.
    return CURLE_FAILED_INIT;
}

}  // namespace engine
