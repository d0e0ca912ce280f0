/*
 * Serves sign-in and Graph-like reads for development accounts. Each route is registered through
 * guarded, which applies the access setting and the request limit before the handler runs. The two
 * sign-in handlers check their input, spend one anonymous write and then ask DevIdentityService
 * for a session, which login returns as JSON and authorize puts into a redirect. The reads take
 * the user identifier from the path and the token from the request, and have the service match
 * them before they answer. Handlers keep no state of their own between requests; what lasts lies
 * in the store and the gate.
 */
#include "server/http/web/DevIdentityRoutes.h"

#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "server/base/Clock.h"
#include "server/base/NetworkAddress.h"
#include "server/http/HttpServer.h"
#include "server/http/ParameterReader.h"
#include "server/http/web/DevAuthorizationPage.h"
#include "server/services/avatars/AvatarPainter.h"
#include "server/services/session/DevIdentityService.h"

namespace server {
namespace {

constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;
constexpr int kTooManyRequests = 429;
constexpr int kServerError = 500;
// The social network's error codes for a malformed request, a bad token and a missing
// permission.
constexpr int kInvalidParameterCode = 100;
constexpr int kInvalidTokenCode = 190;
constexpr int kPermissionCode = 200;
// The social network's code for an application over its request limit.
constexpr int kRateLimitCode = 4;
// Limits the JSON body of login; the form body that authorize takes has its own limit below.
constexpr std::size_t kMaxBodyBytes = 1024;
constexpr std::string_view kBearer = "Bearer ";
constexpr std::size_t kMaxFormBytes = 2048;
// The group becomes the first capture, the user identifier of 1 to 20 digits that profile, picture
// and friends read with captures.at(0).
constexpr const char* kUserPath = R"(/graph/([0-9]{1,20}))";

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Passes explicit lengths, because a string_view need not end in a null character.
void writeString(JsonWriter& writer, std::string_view key, std::string_view value) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

void writeIdentity(JsonWriter& writer, const DevIdentity& identity) {
    writer.StartObject();
    writeString(writer, "id", identity.userId);
    writeString(writer, "name", identity.name);
    writer.EndObject();
}

std::string text(const rapidjson::StringBuffer& buffer) {
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The sign-in pages are never cached or framed, and load nothing but their inline style.
WebResponse htmlPage(int status, std::string body) {
    return {status,
            "text/html; charset=utf-8",
            std::move(body),
            {{"Cache-Control", "no-store"},
             {"Content-Security-Policy",
              "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'"},
             {"Referrer-Policy", "no-referrer"}}};
}

// A missing field reads as an empty string, which the redirect and state checks then refuse, so
// callers need no separate test for presence.
std::string field(const DevAuthorizationPage::Fields& fields, std::string_view name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

// Both values have to pass before a form is shown or a token is put into a redirect.
bool isValidRedirect(std::string_view redirectUri, std::string_view state) {
    return DevAuthorizationPage::isLoopbackRedirect(redirectUri) &&
           DevAuthorizationPage::isState(state);
}

constexpr std::string_view kRedirectRefusal =
    "This sign-in page answers only a program on this computer: it needs a loopback "
    "redirect_uri and a state.";

std::string route(std::string_view path) {
    return std::string(DevIdentityRoutes::kRoot) + std::string(path);
}

}  // namespace

// The handlers hold references to the store, the clock and the gate, while the picture handler
// owns its copy of the links. The page's GET and POST share one path and differ only in the
// method.
void DevIdentityRoutes::addTo(HttpServer& http, Store& store, const Clock& clock, AvatarLinks links,
                              DevIdentityAccess access, ClientGate& gate) {
    http.addPost(route("/login"),
                 guarded(access, gate, [&store, &clock, &gate](const WebRequest& request) {
                     return login(store, clock, gate, request);
                 }));
    http.addGet(route("/authorize"), guarded(access, gate, &DevIdentityRoutes::authorizationForm));
    http.addPost(route("/authorize"),
                 guarded(access, gate, [&store, &clock, &gate](const WebRequest& request) {
                     return authorize(store, clock, gate, request);
                 }));
    http.addGet(route(kUserPath),
                guarded(access, gate, [&store, &clock](const WebRequest& request) {
                    return profile(store, clock, request);
                }));
    http.addGet(route(std::string(kUserPath) + "/picture"),
                guarded(access, gate,
                        [&store, &clock, links = std::move(links)](const WebRequest& request) {
                            return picture(store, clock, links, request);
                        }));
    http.addGet(route(std::string(kUserPath) + "/friends"),
                guarded(access, gate, [&store, &clock](const WebRequest& request) {
                    return friends(store, clock, request);
                }));
}

// With LoopbackPeers both conditions count: a request passed on by a local proxy has a loopback
// peer, but its forwarding header shows that it came through a proxy, so it is refused. Off leaves
// the switch and ends in false.
bool DevIdentityRoutes::admits(DevIdentityAccess access, const WebRequest& request) {
    switch (access) {
        case DevIdentityAccess::Everyone:
            return true;
        case DevIdentityAccess::LoopbackPeers:
            return request.forwardedFor.empty() && NetworkAddress::isLoopback(request.peerAddress);
        case DevIdentityAccess::Off:
            break;
    }
    return false;
}

// Wraps a handler and returns the wrapper for registration. The access setting and the handler are
// held by value, the gate by reference.
DevIdentityRoutes::Route DevIdentityRoutes::guarded(DevIdentityAccess access, ClientGate& gate,
                                                    Route route) {
    return [access, &gate, route = std::move(route)](const WebRequest& request) {
        // Access is tested before the gate, so a request that is not admitted uses up none of the
        // address's limit and sees only an empty 404.
        if (!admits(access, request)) {
            return WebResponse{kNotFound, "text/plain", "", {}};
        }
        if (!gate.admitRequest(gate.clientAddress({request.peerAddress, request.forwardedFor}))) {
            return error(kTooManyRequests, kRateLimitCode, "too many requests");
        }
        return route(request);
    };
}

// Uses the same address rule as guarded, so both limits count against one client address. A
// refused request is not noted as a write. Callers invoke it after the cheap format checks, so a
// malformed request spends nothing.
bool DevIdentityRoutes::takeTokenWrite(ClientGate& gate, const WebRequest& request) {
    const std::string address = gate.clientAddress({request.peerAddress, request.forwardedFor});
    if (!gate.mayWriteAnonymously(address)) {
        return false;
    }
    gate.noteAnonymousWrite(address);
    return true;
}

WebResponse DevIdentityRoutes::login(Store& store, const Clock& clock, ClientGate& gate,
                                     const WebRequest& request) {
    rapidjson::Document body;
    // The order of the tests matters: the size limit comes before parsing, and IsObject before
    // HasMember, which rapidjson allows only on an object. Extra members are ignored.
    if (request.body.size() > kMaxBodyBytes ||
        body.Parse(request.body.data(), request.body.size()).HasParseError() || !body.IsObject() ||
        !body.HasMember("name") || !body["name"].IsString()) {
        return error(kBadRequest, kInvalidParameterCode, "expected {\"name\": \"...\"}");
    }
    // Takes the parsed length instead of stopping at a null character, so an escaped null inside
    // the name still reaches the check below.
    const std::string_view name(body["name"].GetString(), body["name"].GetStringLength());
    if (!ParameterReader::isPlainUtf8(name)) {
        return error(kBadRequest, kInvalidParameterCode, "invalid name");
    }
    // The write is spent before the service is asked, so a name that the service refuses still
    // costs one.
    if (!takeTokenWrite(gate, request)) {
        return error(kTooManyRequests, kRateLimitCode, "too many sign-ins");
    }
    const auto session = DevIdentityService::login(store, name, clock.now());
    if (!session) {
        // Only "store_failed" counts as the server's fault and gives 500; other reasons are put
        // down to the name and give 400.
        const bool refused = session.reason() != "store_failed";
        return error(refused ? kBadRequest : kServerError, kInvalidParameterCode,
                     refused ? "invalid name" : "try again");
    }
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writeString(writer, "id", session->identity.userId);
    writeString(writer, "name", session->identity.name);
    writeString(writer, "access_token", session->accessToken);
    writeString(writer, "token_type", "bearer");
    writer.Key("expires_in");
    writer.Int64(session->expiresIn);
    writer.EndObject();
    return WebResponse::json(200, text(buffer));
}

// Checks the redirect and the state before showing the form, so that a user is not asked for a
// name that could not be delivered. Nothing is stored here, and no anonymous write is spent.
WebResponse DevIdentityRoutes::authorizationForm(const WebRequest& request) {
    DevAuthorizationPage::Fields fields(request.query.begin(), request.query.end());
    const std::string redirectUri = field(fields, "redirect_uri");
    const std::string state = field(fields, "state");
    if (!isValidRedirect(redirectUri, state)) {
        return htmlPage(kBadRequest, DevAuthorizationPage::refusal(kRedirectRefusal));
    }
    return htmlPage(200, DevAuthorizationPage::form(redirectUri, state, ""));
}

// Failures before the redirect is accepted give the refusal page. Later ones show the form again
// with the same redirect and state, so that the user can retry without going back to the program.
WebResponse DevIdentityRoutes::authorize(Store& store, const Clock& clock, ClientGate& gate,
                                         const WebRequest& request) {
    DevAuthorizationPage::Fields fields;
    // The hidden fields come back from the client, so they are checked again and not taken over
    // from the earlier GET. The size test comes first and keeps an oversized body from being
    // parsed.
    if (request.body.size() > kMaxFormBytes ||
        !DevAuthorizationPage::parseForm(request.body, fields) ||
        !isValidRedirect(field(fields, "redirect_uri"), field(fields, "state"))) {
        return htmlPage(kBadRequest, DevAuthorizationPage::refusal(kRedirectRefusal));
    }
    const std::string redirectUri = field(fields, "redirect_uri");
    const std::string state = field(fields, "state");
    if (!takeTokenWrite(gate, request)) {
        return htmlPage(kTooManyRequests,
                        DevAuthorizationPage::form(redirectUri, state,
                                                   "Too many sign-ins from this address; try "
                                                   "again later."));
    }
    const std::string name = field(fields, "name");
    // A name that is not plain UTF-8 becomes a failure without a call to the service. Its reason
    // differs from "store_failed", so it takes the same path as a name the service refuses and
    // gives 400.
    const auto session = ParameterReader::isPlainUtf8(name)
                             ? DevIdentityService::login(store, name, clock.now())
                             : Outcome<DevSession>::failure("invalid_name");
    if (!session) {
        const bool refused = session.reason() != "store_failed";
        return htmlPage(refused ? kBadRequest : kServerError,
                        DevAuthorizationPage::form(
                            redirectUri, state,
                            refused ? "Enter a name of 1 to 64 characters without blanks at "
                                      "either end."
                                    : "The sign-in failed; try again."));
    }
    // Every value is unreserved URL text (digits, hex digits, the checked state).
    return WebResponse::redirect(redirectUri + "?state=" + state + "&access_token=" +
                                 session->accessToken + "&user_id=" + session->identity.userId +
                                 "&expires_in=" + std::to_string(session->expiresIn));
}

// Answers with the identity the service returns, not with the raw identifier from the path.
WebResponse DevIdentityRoutes::profile(Store& store, const Clock& clock,
                                       const WebRequest& request) {
    // The path's identifier and the token go to the service together, so a token of another
    // account can be told apart from an unknown one.
    const auto identity = DevIdentityService::authorize(store, request.captures.at(0),
                                                        accessToken(request), clock.now());
    if (!identity) {
        return tokenRefusal(identity.reason());
    }
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writeIdentity(writer, *identity);
    return WebResponse::json(200, text(buffer));
}

// The token is needed for both kinds of answer, the redirect and the JSON description.
WebResponse DevIdentityRoutes::picture(Store& store, const Clock& clock, const AvatarLinks& links,
                                       const WebRequest& request) {
    const auto identity = DevIdentityService::authorize(store, request.captures.at(0),
                                                        accessToken(request), clock.now());
    if (!identity) {
        return tokenRefusal(identity.reason());
    }
    const std::string url = links.forIdentity(identity->userId, identity->name);
    // As on the social network, the picture path redirects to the picture unless asked not to.
    const auto redirect = request.query.find("redirect");
    // Only the exact value "0" asks for JSON: "?redirect=0" describes the picture, while a missing
    // parameter or "?redirect=false" leads to the redirect.
    if (redirect == request.query.end() || redirect->second != "0") {
        return WebResponse::redirect(url);
    }
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("data");
    writer.StartObject();
    writer.Key("height");
    writer.Int(AvatarPainter::kSize);
    writer.Key("width");
    writer.Int(AvatarPainter::kSize);
    writer.Key("is_silhouette");
    // A name that yields no initials is reported as a silhouette.
    writer.Bool(AvatarLinks::initialsOf(identity->name).empty());
    writeString(writer, "url", url);
    writer.EndObject();
    writer.EndObject();
    return WebResponse::json(200, text(buffer));
}

// Lists the identities the service gives for this account, in the service's order. An empty list
// is a normal answer with an empty array and a count of 0; only a failed lookup gives 500.
WebResponse DevIdentityRoutes::friends(Store& store, const Clock& clock,
                                       const WebRequest& request) {
    const auto identity = DevIdentityService::authorize(store, request.captures.at(0),
                                                        accessToken(request), clock.now());
    if (!identity) {
        return tokenRefusal(identity.reason());
    }
    const auto others = DevIdentityService::friends(store, *identity);
    if (!others) {
        return error(kServerError, kInvalidParameterCode, "try again");
    }
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("data");
    writer.StartArray();
    for (const DevIdentity& other : *others) {
        writeIdentity(writer, other);
    }
    writer.EndArray();
    writer.Key("summary");
    writer.StartObject();
    writer.Key("total_count");
    // All entries are written above without paging, so the count equals the length of the array.
    writer.Uint64(others->size());
    writer.EndObject();
    writer.EndObject();
    return WebResponse::json(200, text(buffer));
}

// The query parameter wins over the header whenever it is present, even when it is empty. The
// result is a view and not a copy, so it may be used only while the request lives. With neither
// source it is empty, and the service decides about it.
std::string_view DevIdentityRoutes::accessToken(const WebRequest& request) {
    if (const auto token = request.query.find("access_token"); token != request.query.end()) {
        return token->second;
    }
    const std::string_view header = request.authorization;
    return header.starts_with(kBearer) ? header.substr(kBearer.size()) : std::string_view();
}

// Only "foreign_token" gives 403; every other reason gives 401. The reason itself becomes the
// message, so clients see the service's own word.
WebResponse DevIdentityRoutes::tokenRefusal(std::string_view reason) {
    const bool foreign = reason == "foreign_token";
    return error(foreign ? kForbidden : kUnauthorized,
                 foreign ? kPermissionCode : kInvalidTokenCode, reason);
}

// Wraps the failure in an "error" object. The type follows from the code: the invalid-parameter
// code gives "GraphMethodException" and the others give "OAuthException". The JSON writer escapes
// the message.
WebResponse DevIdentityRoutes::error(int status, int code, std::string_view message) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("error");
    writer.StartObject();
    writeString(writer, "message", message);
    writeString(writer, "type",
                code == kInvalidParameterCode ? "GraphMethodException" : "OAuthException");
    writer.Key("code");
    writer.Int(code);
    writer.EndObject();
    writer.EndObject();
    return WebResponse::json(status, text(buffer));
}

}  // namespace server
