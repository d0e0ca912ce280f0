#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/social/LoopbackRedirect.h"
#include "engine/social/SocialLogin.h"

namespace engine {

// Signs in as desktop programs sign in with a web account: opens the system browser on the
// provider's authorization page and receives the account on a one-shot loopback redirect.
class BrowserSocialLogin final : public SocialLogin {
public:
    struct Settings {
        // The program that opens a URL, and its leading arguments; the URL is appended as the
        // last argument and the whole is executed without a shell.
        std::vector<std::string> browserCommand{"xdg-open"};
        // How long the person has to sign in.
        std::chrono::milliseconds timeLimit{std::chrono::minutes(5)};
        // The command runs as long as the browser window (a browser started directly, not
        // through xdg-open), so its exit without a redirect means the window was closed.
        bool commandEndsWithBrowser = false;
    };

    BrowserSocialLogin(MainThreadQueue& mainThread, Settings settings);

    // Installs a browser login process-wide, answering on the Director's main-thread queue.
    static void install(Settings settings);

private:
    // The page the browser is sent to, for the redirect and state of a login.
    std::string authorizationUrl(const LoopbackRedirect& redirect,
                                 const std::vector<std::string>& permissions) const;
    void signIn(const std::vector<std::string>& permissions, std::uint64_t attempt) override;
    void abandonSignIn() override;
    void onRedirect(std::uint64_t attempt, LoopbackRedirect::Outcome outcome);

    Settings settings_;
    std::unique_ptr<LoopbackRedirect> redirect_;
};

}  // namespace engine
