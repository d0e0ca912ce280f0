/*
 * Turns an endpoint and its parameters into one post, and the response into a single completion
 * call. connect() has the shared envelope build the request with the current time, and the
 * response callback opens the answer with the envelope installed at that moment. That envelope is
 * one function-local object, which setBaseUrl() replaces and the other methods read.
 */
#include "net/ServerTransport.h"

#include <memory>
#include <optional>
#include <utility>

#include "config/BuildConfig.h"
#include "engine/base/UnixClock.h"
#include "engine/network/HttpClient.h"
#include "net/CipherUtils.h"
#include "net/NetworkMaskHooks.h"
#include "net/RequestEnvelope.h"

namespace {

// Built on first use; being an optional lets setBaseUrl() replace it in place, and envelope()
// dereferences it unchecked because it starts out filled.
std::optional<RequestEnvelope>& installedEnvelope() {
    static std::optional<RequestEnvelope> instance(std::in_place, CipherUtils::codec(),
                                                   config::kServerUrl);
    return instance;
}

const RequestEnvelope& envelope() {
    return *installedEnvelope();
}

}  // namespace

void ServerTransport::connect(std::string_view endpoint, const protocol::ParameterMap& params,
                              Completion completion, bool showMask, bool immediate) {
    if (showMask) {
        NetworkMaskHooks::showNetworkMask();
    }
    engine::HttpRequest request =
        envelope().request(endpoint, params, engine::UnixClock::current().nowSeconds(), immediate);
    request.connectTimeout = kConnectTimeout;
    // A request has one answer: a faulty network's repeated delivery neither removes the mask
    // a second time (it would unblock another request's wait) nor runs the completion again.
    auto answered = std::make_shared<bool>(false);
    engine::HttpClient::current().send(
        std::move(request), [completion = std::move(completion), showMask,
                             answered](const engine::HttpResponse& response) {
            if (*answered) {
                return;
            }
            *answered = true;
            // The mask goes before the completion runs, so a mask that the completion raises for a
            // following request is not the one removed here.
            if (showMask) {
                NetworkMaskHooks::removeNetworkMask();
            }
            if (!completion) {
                return;
            }
            if (const std::optional<std::string> answer = envelope().answer(response)) {
                completion(true, *answer);
            } else {
                completion(false, std::string());
            }
        });
}

void ServerTransport::setBaseUrl(std::string_view url) {
    // A request still waiting for its answer will have that answer opened by the new envelope.
    installedEnvelope().emplace(CipherUtils::codec(), url);
}

const std::string& ServerTransport::getBaseUrl() {
    return envelope().baseUrl();
}
