#pragma once

#include <string>

namespace engine {

// Receives the social-login service's answers, always on the main thread. Every callback does
// nothing unless overridden, so a listener implements only the answers it uses.
class SocialLoginListener {
public:
    SocialLoginListener() = default;
    SocialLoginListener(const SocialLoginListener&) = delete;
    SocialLoginListener& operator=(const SocialLoginListener&) = delete;
    virtual ~SocialLoginListener() = default;

    // The end of a login: on success the user identifier and name are known; `message` says
    // why it failed (or "ok").
    virtual void onLogin(bool success, const std::string& message);
    // The JSON text the provider answered to the Graph request sent under `tag`.
    virtual void onGraphResponse(const std::string& tag, const std::string& json);
    // A Graph request under `tag` that got no answer (no session, no connection, an error).
    virtual void onGraphFailed(const std::string& tag, const std::string& message);
    // The JSON text of the friend list ({"data":[{"id":...,"name":...},...],...}).
    virtual void onFriendList(const std::string& json);
};

}  // namespace engine
