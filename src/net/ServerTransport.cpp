#include "net/ServerTransport.h"

#include <optional>
#include <utility>

#include "config/BuildConfig.h"
#include "engine/base/UnixClock.h"
#include "engine/network/HttpClient.h"
#include "net/CipherUtils.h"
#include "net/NetworkMaskHooks.h"
#include "net/RequestEnvelope.h"

namespace {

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
    engine::HttpClient::current().send(
        std::move(request),
        [completion = std::move(completion), showMask](const engine::HttpResponse& response) {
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
    installedEnvelope().emplace(CipherUtils::codec(), url);
}

const std::string& ServerTransport::getBaseUrl() {
    return envelope().baseUrl();
}
