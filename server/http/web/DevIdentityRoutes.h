#pragma once

#include <string_view>

#include "server/http/WebRequest.h"
#include "server/http/WebResponse.h"
#include "server/services/avatars/AvatarLinks.h"

namespace server {

class Clock;
class HttpServer;
class Store;

// The development identity provider's HTTP face under /dev-identity (docs/protocol.md
// "Development identity provider"): a login that gives a user identifier and access token for
// a name, and Graph-like reads of the account, its picture and its friends.
class DevIdentityRoutes {
public:
    static constexpr std::string_view kRoot = "/dev-identity";

    // The store and clock must outlive the HTTP server.
    static void addTo(HttpServer& http, Store& store, const Clock& clock, AvatarLinks links);

private:
    static WebResponse login(Store& store, const Clock& clock, const WebRequest& request);
    static WebResponse profile(Store& store, const Clock& clock, const WebRequest& request);
    static WebResponse picture(Store& store, const Clock& clock, const AvatarLinks& links,
                               const WebRequest& request);
    static WebResponse friends(Store& store, const Clock& clock, const WebRequest& request);
    // The access token of a Graph read: the "access_token" query parameter or a bearer
    // Authorization header.
    static std::string_view accessToken(const WebRequest& request);
    // 401 for a missing, unknown or expired token, 403 for another account's.
    static WebResponse tokenRefusal(std::string_view reason);
    static WebResponse error(int status, int code, std::string_view message);
};

}  // namespace server
