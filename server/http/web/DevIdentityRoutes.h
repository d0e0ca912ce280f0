#pragma once

#include <functional>
#include <string_view>

#include "server/http/ClientGate.h"
#include "server/http/WebRequest.h"
#include "server/http/WebResponse.h"
#include "server/http/web/DevIdentityAccess.h"
#include "server/services/avatars/AvatarLinks.h"

namespace server {

class Clock;
class HttpServer;
class Store;

// The development identity provider's HTTP face under /dev-identity (docs/protocol.md
// "Development identity provider"): a login that gives a user identifier and access token for
// a name, the sign-in page of desktop programs with its loopback redirect, and Graph-like reads
// of the account, its picture and its friends.
class DevIdentityRoutes {
public:
    static constexpr std::string_view kRoot = "/dev-identity";

    // The store, clock and gate must outlive the HTTP server. Every route answers 404 to a
    // request the access does not admit and 429 to an address over its limits.
    static void addTo(HttpServer& http, Store& store, const Clock& clock, AvatarLinks links,
                      DevIdentityAccess access, ClientGate& gate);

    // Whether the access admits the request: decided per request by its peer, never by the
    // listening address, since a proxy on this machine makes every peer look local.
    static bool admits(DevIdentityAccess access, const WebRequest& request);

private:
    using Route = std::function<WebResponse(const WebRequest&)>;
    // The route behind the access check and the address's request limit.
    static Route guarded(DevIdentityAccess access, ClientGate& gate, Route route);
    // Every sign-in stores a token: an address may make only so many without any account. Spends
    // one of the address's unauthenticated writes; false when none is left.
    static bool takeTokenWrite(ClientGate& gate, const WebRequest& request);
    static WebResponse login(Store& store, const Clock& clock, ClientGate& gate,
                             const WebRequest& request);
    // The sign-in form for a loopback "redirect_uri" and a "state".
    static WebResponse authorizationForm(const WebRequest& request);
    // The form's answer: a fresh token, handed to the loopback redirect with the state unchanged.
    static WebResponse authorize(Store& store, const Clock& clock, ClientGate& gate,
                                 const WebRequest& request);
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
