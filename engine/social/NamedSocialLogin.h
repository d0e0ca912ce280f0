#pragma once

#include <string>

#include "engine/social/SocialLogin.h"

namespace engine {

// Signs in without a browser, through the development identity provider's login route with a
// fixed name (headless runs and tests, `slots --social-name NAME`).
class NamedSocialLogin final : public SocialLogin {
public:
    NamedSocialLogin(MainThreadQueue& mainThread, std::string name);

    // Installs a named login process-wide, answering on the Director's main-thread queue.
    static void install(std::string name);

private:
    void signIn(const std::vector<std::string>& permissions, std::uint64_t attempt) override;
    void onLoginAnswer(std::uint64_t attempt, const HttpResponse& response);

    std::string name_;
};

}  // namespace engine
