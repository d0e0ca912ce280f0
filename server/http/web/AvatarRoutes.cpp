#include "server/http/web/AvatarRoutes.h"

#include <string>

#include "server/http/HttpServer.h"
#include "server/services/avatars/AvatarLinks.h"
#include "server/services/avatars/AvatarPainter.h"

namespace server {

void AvatarRoutes::addTo(HttpServer& http) {
    http.addGet(std::string(AvatarLinks::kPathPattern), [](const WebRequest& request) {
        // The pattern admits only the painter's alphabet, so every match has a picture.
        return WebResponse::immutablePng(
            AvatarPainter::paint(request.captures.at(0), request.captures.at(1)));
    });
}

}  // namespace server
