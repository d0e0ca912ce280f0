/*
 * Keeps the login state and one session, and sends Graph requests with that session's token. Each
 * login or logout raises the attempt number, and late answers carry the number they started with,
 * so those of an earlier login or session are dropped. A backend's signIn leads to finishLogin or
 * failLogin, which post the report to the main-thread queue; a session without a name first makes
 * a detour through readName. Queued tasks and HTTP completions also hold a weak pointer to the
 * service's lifetime and do nothing once it has expired.
 */
#include "engine/social/SocialLogin.h"

#include <rapidjson/document.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/MainThreadQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/network/UrlEncoding.h"

namespace engine {
namespace {

constexpr std::string_view kLogCategory = "social";

// The owner of the installed service, a function-local static that is created on first use.
std::unique_ptr<SocialLogin>& ownedService() {
    static std::unique_ptr<SocialLogin> service;
    return service;
}

// The order of the tests matters: HasMember asserts on a value that is not an object, and
// operator[] on a member that is missing.
std::optional<std::string> nameIn(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("name") ||
        !document["name"].IsString()) {
        return std::nullopt;
    }
    return std::string(document["name"].GetString(), document["name"].GetStringLength());
}

// Why a Graph exchange failed, without its URL (which holds the token and the identifier).
std::string failureOf(const HttpResponse& response) {
    return response.statusCode == 0 ? "no answer from the identity provider"
                                    : "HTTP " + std::to_string(response.statusCode);
}

}  // namespace

const std::vector<std::string>& SocialLogin::defaultReadPermissions() {
    static const std::vector<std::string> permissions{"public_profile", "user_friends"};
    return permissions;
}

// The current pointer moves to the new service before the assignment destroys the old one, so it
// does not dangle in between.
void SocialLogin::installOwned(std::unique_ptr<SocialLogin> service) {
    setCurrent(service.get());
    ownedService() = std::move(service);
}

SocialLogin::SocialLogin(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

void SocialLogin::init(std::string providerRoot) {
    while (!providerRoot.empty() && providerRoot.back() == '/') {
        providerRoot.pop_back();
    }
    providerRoot_ = std::move(providerRoot);
}

void SocialLogin::login() {
    login(defaultReadPermissions());
}

// logout comes first, as it raises the attempt number and clears the flag. signingIn_ must be set
// before failLogin or signIn runs, because a finish or failure is ignored while it is false.
void SocialLogin::login(const std::vector<std::string>& permissions) {
    logout();
    signingIn_ = true;
    if (providerRoot_.empty()) {
        failLogin(attempt_, "the social login has no identity provider");
        return;
    }
    signIn(permissions, attempt_);
}

// The backend is told while the old attempt is still current. Raising the number afterwards also
// silences a report that was already posted but has not run yet.
void SocialLogin::logout() {
    if (signingIn_) {
        abandonSignIn();
    }
    signingIn_ = false;
    session_.reset();
    ++attempt_;
}

std::string SocialLogin::getUserId() const {
    return session_ ? session_->userId : std::string();
}

std::string SocialLogin::getUserName() const {
    return session_ ? session_->name : std::string();
}

std::string SocialLogin::getAccessToken() const {
    return session_ ? session_->accessToken : std::string();
}

void SocialLogin::requestGraph(const std::string& path, HttpRequest::Method method,
                               const Parameters& parameters, const std::string& tag) {
    sendGraph(path, method, parameters,
              [tag](SocialLoginListener& listener, const HttpResponse& response) {
                  if (response.succeeded) {
                      listener.onGraphResponse(tag, response.body);
                  } else {
                      Log::warning(kLogCategory,
                                   "Graph request \"" + tag + "\" failed: " + failureOf(response));
                      listener.onGraphFailed(tag, failureOf(response));
                  }
              });
}

// Without a session the path becomes "//friends", which still passes the leading-slash assertion;
// sendGraph then reports a failure without sending anything.
void SocialLogin::fetchFriends() {
    sendGraph("/" + getUserId() + "/friends", HttpRequest::Method::Get, {},
              [](SocialLoginListener& listener, const HttpResponse& response) {
                  if (response.succeeded) {
                      listener.onFriendList(response.body);
                  } else {
                      Log::warning(kLogCategory, "the friend list failed: " + failureOf(response));
                      listener.onGraphFailed("friends", failureOf(response));
                  }
              });
}

void SocialLogin::abandonSignIn() {}

void SocialLogin::finishLogin(std::uint64_t attempt, SocialSession session) {
    // Covers both a stale attempt and a second ending of the same one, since the first ending
    // clears signingIn_.
    if (attempt != attempt_ || !signingIn_) {
        return;
    }
    // signingIn_ stays true during the name request, so the second call from readName passes the
    // check above. That call brings a non-empty name, which ends the detour.
    if (session.name.empty()) {
        readName(attempt, std::move(session));
        return;
    }
    signingIn_ = false;
    // The session is in place before the report is posted, so the account can already be read when
    // the listener hears of it.
    session_ = std::move(session);
    post([this, attempt] { reportLogin(attempt, true, "ok"); });
}

// The message goes to the log as well as to the listener, so it must not contain the token or the
// user identifier.
void SocialLogin::failLogin(std::uint64_t attempt, const std::string& message) {
    if (attempt != attempt_ || !signingIn_) {
        return;
    }
    signingIn_ = false;
    Log::warning(kLogCategory, "login failed: " + message);
    post([this, attempt, message] { reportLogin(attempt, false, message); });
}

void SocialLogin::post(std::function<void()> task) {
    poster()(std::move(task));
}

// The returned function holds the queue and a weak pointer but not the service itself, so a worker
// thread may keep it longer than the service lives. Expiry is tested when the queue runs the task,
// not when it is posted.
SocialLogin::Poster SocialLogin::poster() const {
    return
        [&queue = mainThread_, alive = std::weak_ptr<int>(lifetime_)](std::function<void()> task) {
            queue.post([alive, task = std::move(task)] {
                if (!alive.expired()) {
                    task();
                }
            });
        };
}

void SocialLogin::send(HttpRequest request, std::function<void(const HttpResponse&)> completion) {
    HttpClient::current().send(std::move(request),
                               [alive = std::weak_ptr<int>(lifetime_),
                                completion = std::move(completion)](const HttpResponse& response) {
                                   if (!alive.expired()) {
                                       completion(response);
                                   }
                               });
}

void SocialLogin::sendGraph(const std::string& path, HttpRequest::Method method,
                            const Parameters& parameters, AnswerHandler handler) {
    ENGINE_ASSERT(path.starts_with('/'));
    const std::uint64_t attempt = attempt_;
    // The attempt is taken at sending time, so an answer for an earlier account does not reach the
    // listener after a logout or a new login. The listener is looked up on delivery, so one set in
    // the meantime receives the answer.
    const auto deliver = [this, attempt,
                          handler = std::move(handler)](const HttpResponse& response) {
        if (attempt == attempt_ && listener_ != nullptr) {
            handler(*listener_, response);
        }
    };
    if (!session_) {
        // Posted rather than called directly, so that the listener is not entered from inside the
        // request call.
        post([deliver] { deliver({false, 0, "", "not signed in"}); });
        return;
    }
    HttpRequest request;
    request.method = method;
    request.url = providerRoot_ + "/graph" + path;
    const std::string query = queryOf(parameters, session_->accessToken);
    // GET carries the parameters and token in the URL, other methods in the body. Path
    // "/42/friends" gives root + "/graph/42/friends?access_token=...".
    if (method == HttpRequest::Method::Get) {
        request.url += "?" + query;
    } else {
        request.body = query;
    }
    send(std::move(request), deliver);
}

// Asks for the account by its identifier with the new token, passed as an argument because
// session_ is not set yet. The lambda is mutable so that it can fill in the name and move the
// session on.
void SocialLogin::readName(std::uint64_t attempt, SocialSession session) {
    HttpRequest request;
    request.method = HttpRequest::Method::Get;
    request.url = providerRoot_ + "/graph/" + UrlEncoding::percentEncoded(session.userId) + "?" +
                  queryOf({}, session.accessToken);
    send(std::move(request),
         [this, attempt, session = std::move(session)](const HttpResponse& response) mutable {
             const auto name = response.succeeded ? nameIn(response.body) : std::nullopt;
             // An empty name counts as a failure; passing it to finishLogin would start another
             // name request, and so on without end.
             if (!name || name->empty()) {
                 failLogin(attempt,
                           "the identity provider did not confirm the account (" +
                               (response.succeeded ? std::string("no name") : failureOf(response)) +
                               ")");
                 return;
             }
             session.name = *name;
             finishLogin(attempt, std::move(session));
         });
}

void SocialLogin::reportLogin(std::uint64_t attempt, bool success, const std::string& message) {
    if (attempt == attempt_ && listener_ != nullptr) {
        listener_->onLogin(success, message);
    }
}

// Each parameter ends with "&" and the token comes last, so no separator is left over: fields=name
// gives "fields=name&access_token=T", and no parameters give "access_token=T".
std::string SocialLogin::queryOf(const Parameters& parameters, const std::string& token) {
    std::string query;
    for (const auto& [name, value] : parameters) {
        query += UrlEncoding::percentEncoded(name) + "=" + UrlEncoding::percentEncoded(value) + "&";
    }
    return query + "access_token=" + UrlEncoding::percentEncoded(token);
}

}  // namespace engine
