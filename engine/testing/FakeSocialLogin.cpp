/*
 * Plays a scripted login backend: it records each request's permissions and posts the outcome
 * prepared beforehand instead of finishing inside the call.
 */
#include "engine/testing/FakeSocialLogin.h"

namespace engine::testing {

FakeSocialLogin::FakeSocialLogin(MainThreadQueue& mainThread) : SocialLogin(mainThread) {}

void FakeSocialLogin::acceptLogins(SocialSession session) {
    acceptedSession_ = std::move(session);
}

void FakeSocialLogin::refuseLogins(std::string message) {
    acceptedSession_.reset();
    refusal_ = std::move(message);
}

void FakeSocialLogin::signIn(const std::vector<std::string>& permissions, std::uint64_t attempt) {
    loginRequests_.push_back(permissions);
    // The outcome is copied into the task, so preparing another one later does not change logins
    // already asked for.
    post([this, attempt, session = acceptedSession_, refusal = refusal_] {
        if (session) {
            finishLogin(attempt, *session);
        } else {
            failLogin(attempt, refusal);
        }
    });
}

}  // namespace engine::testing
