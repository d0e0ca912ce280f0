#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/social/SocialLogin.h"

namespace engine::testing {

// A social-login backend for tests: every login ends at the next main-thread drain with the
// account the test chose, or fails with its message. Graph requests and the friend list go
// through the installed HttpClient like the real backends', so FakeHttp answers them.
class FakeSocialLogin final : public SocialLogin {
public:
    explicit FakeSocialLogin(MainThreadQueue& mainThread);

    // The next logins succeed with `session` (a session without a name reads "me" first).
    void acceptLogins(SocialSession session);
    // The next logins fail with `message`.
    void refuseLogins(std::string message);
    // The permissions of every login asked for, in order.
    const std::vector<std::vector<std::string>>& loginRequests() const { return loginRequests_; }

private:
    void signIn(const std::vector<std::string>& permissions, std::uint64_t attempt) override;

    std::optional<SocialSession> acceptedSession_;
    std::string refusal_ = "no login was prepared";
    std::vector<std::vector<std::string>> loginRequests_;
};

}  // namespace engine::testing
