/*
 * Registers one GET route that asks the gate about the client's address and then answers with the
 * cached picture for the two captured path parts.
 */
#include "server/http/web/AvatarRoutes.h"

#include <string>

#include "server/http/ClientGate.h"
#include "server/http/HttpServer.h"
#include "server/services/avatars/AvatarCache.h"
#include "server/services/avatars/AvatarLinks.h"

namespace server {
namespace {

constexpr int kTooManyRequests = 429;

}  // namespace

void AvatarRoutes::addTo(HttpServer& http, AvatarCache& cache, ClientGate& gate) {
    http.addGet(std::string(AvatarLinks::kPathPattern), [&cache, &gate](const WebRequest& request) {
        // The gate is asked before the cache, so a refused address costs no picture lookup.
        if (!gate.admitRequest(gate.clientAddress({request.peerAddress, request.forwardedFor}))) {
            return WebResponse{kTooManyRequests, "text/plain", "", {}};
        }
        // The pattern admits only the painter's alphabet, so every match has a
        // picture.
        return WebResponse::immutablePng(
            cache.picture(request.captures.at(0), request.captures.at(1)));
    });
}

}  // namespace server
