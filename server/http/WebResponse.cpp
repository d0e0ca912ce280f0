/*
 * Builds the plain HTTP answers, each factory fixing the content type and, except in json(), the
 * status.
 */
#include "server/http/WebResponse.h"

namespace server {
namespace {

constexpr int kFound = 302;

}  // namespace

WebResponse WebResponse::json(int status, std::string body) {
    return {status, "application/json", std::move(body), {}};
}

WebResponse WebResponse::sealed(std::string body) {
    return {200, "text/plain", std::move(body), {}};
}

// The max-age is 365 days in seconds, and "immutable" tells browsers not to revalidate on a
// reload.
WebResponse WebResponse::immutablePng(std::string bytes) {
    return {200,
            "image/png",
            std::move(bytes),
            {{"Cache-Control", "public, max-age=31536000, immutable"}}};
}

WebResponse WebResponse::redirect(std::string_view location) {
    return {kFound, "text/plain", "", {{"Location", std::string(location)}}};
}

}  // namespace server
