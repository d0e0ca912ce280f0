#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/InstalledService.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/social/SocialLoginListener.h"
#include "engine/social/SocialSession.h"

namespace engine {

class MainThreadQueue;

// The social-login service: signs in to the social network, then answers Graph requests and
// the friend list with the account's token. The Graph side talks to the provider's root over
// the installed HttpClient; the backends differ only in how they sign in (the system browser
// with a loopback redirect, a name given headless, a fake in tests). One service is installed
// process-wide. Main thread only; every answer reaches the listener on the main thread, never
// during the call that asked for it.
class SocialLogin : public InstalledService<SocialLogin> {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // The read permissions a login asks for when the caller names none.
    static const std::vector<std::string>& defaultReadPermissions();
    // Installs `service` process-wide and keeps it until another one (or null) replaces it.
    static void installOwned(std::unique_ptr<SocialLogin> service);

    SocialLogin(const SocialLogin&) = delete;
    SocialLogin& operator=(const SocialLogin&) = delete;
    virtual ~SocialLogin() = default;

    // The provider's root URL, such as the game server's URL + "/dev-identity"; set at start-up.
    void init(std::string providerRoot);
    const std::string& getProviderRoot() const { return providerRoot_; }

    // The listener must stay alive while set; answers that arrive while none is set are dropped.
    void setListener(SocialLoginListener* listener) { listener_ = listener; }
    void removeListener() { listener_ = nullptr; }

    // Signs in, replacing the session; a login still running is abandoned without an answer.
    // The listener hears onLogin once.
    void login();
    void login(const std::vector<std::string>& permissions);
    // Forgets the session and abandons a running login.
    void logout();

    bool isLoggedIn() const { return session_.has_value(); }
    // "" while not signed in.
    std::string getUserId() const;
    std::string getUserName() const;
    // The session's access token, for the game server's check of the account; "" while not
    // signed in. Never log it.
    std::string getAccessToken() const;

    // Sends a Graph request for `path` ("/" + user id, "/" + user id + "/picture"...) with the
    // session's token; the listener hears onGraphResponse(tag, json) or onGraphFailed.
    void requestGraph(const std::string& path, HttpRequest::Method method,
                      const Parameters& parameters, const std::string& tag);
    // Reads the account's friends; the listener hears onFriendList or onGraphFailed("friends").
    void fetchFriends();

protected:
    // Answers are posted to `mainThread`, which must outlive the service.
    explicit SocialLogin(MainThreadQueue& mainThread);

    // Starts the backend's sign-in for login attempt `attempt`; it ends with finishLogin or
    // failLogin for the same attempt, from the main thread.
    virtual void signIn(const std::vector<std::string>& permissions, std::uint64_t attempt) = 0;
    // Ends a sign-in the backend abandons (a newer login or a logout); the default does nothing.
    virtual void abandonSignIn();

    // The backend obtained a session; without a name it is read from the provider's "me".
    void finishLogin(std::uint64_t attempt, SocialSession session);
    void failLogin(std::uint64_t attempt, const std::string& message);
    using Poster = std::function<void(std::function<void()>)>;

    // Runs `task` on the main thread at the next drain unless the service is gone by then.
    void post(std::function<void()> task);
    // A post() that any thread may call, made on the main thread.
    Poster poster() const;
    // Sends over the installed HttpClient; the completion runs only while the service lives.
    void send(HttpRequest request, std::function<void(const HttpResponse&)> completion);
    // The current attempt's number; a finish or failure for another one is ignored.
    std::uint64_t currentAttempt() const { return attempt_; }

private:
    using AnswerHandler = std::function<void(SocialLoginListener&, const HttpResponse&)>;

    // Sends a Graph request of the current session; `handler` runs for its answer only while
    // the service, the session and a listener are still there.
    void sendGraph(const std::string& path, HttpRequest::Method method,
                   const Parameters& parameters, AnswerHandler handler);
    void readName(std::uint64_t attempt, SocialSession session);
    // Tells the listener, unless a newer login or a logout came since.
    void reportLogin(std::uint64_t attempt, bool success, const std::string& message);
    static std::string queryOf(const Parameters& parameters, const std::string& token);

    MainThreadQueue& mainThread_;
    // Expires with the service, so that late answers find no service to call.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::string providerRoot_;
    SocialLoginListener* listener_ = nullptr;
    std::optional<SocialSession> session_;
    std::uint64_t attempt_ = 0;
    bool signingIn_ = false;
};

}  // namespace engine
