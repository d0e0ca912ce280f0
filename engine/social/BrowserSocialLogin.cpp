/*
 * Runs one browser sign-in from opening the loopback listener to reporting the result. signIn
 * opens the listener first, because the URL given to the browser contains its port and state, then
 * starts the browser and lets the redirect's worker thread wait. The worker's outcome is posted to
 * the main thread, where onRedirect closes the redirect and finishes or fails the attempt.
 */
#include "engine/social/BrowserSocialLogin.h"

#include "engine/director/Director.h"
#include "engine/network/UrlEncoding.h"

namespace engine {

BrowserSocialLogin::BrowserSocialLogin(MainThreadQueue& mainThread, Settings settings)
    : SocialLogin(mainThread), settings_(std::move(settings)) {}

void BrowserSocialLogin::install(Settings settings) {
    installOwned(std::make_unique<BrowserSocialLogin>(Director::getInstance()->getMainThreadQueue(),
                                                      std::move(settings)));
}

std::string BrowserSocialLogin::authorizationUrl(
    const LoopbackRedirect& redirect, const std::vector<std::string>& permissions) const {
    std::string scope;
    for (const std::string& permission : permissions) {
        scope += (scope.empty() ? "" : ",") + permission;
    }
    // The redirect address and the scope are percent-encoded because they hold characters with a
    // meaning in a URL; the state is plain hex and needs none.
    return getProviderRoot() + "/authorize?response_type=token&redirect_uri=" +
           UrlEncoding::percentEncoded(redirect.redirectUri()) + "&state=" + redirect.state() +
           "&scope=" + UrlEncoding::percentEncoded(scope);
}

void BrowserSocialLogin::signIn(const std::vector<std::string>& permissions,
                                std::uint64_t attempt) {
    redirect_ = LoopbackRedirect::open();
    if (!redirect_) {
        failLogin(attempt, "cannot listen for the sign-in on the loopback address");
        return;
    }
    std::vector<std::string> argv = settings_.browserCommand;
    argv.push_back(authorizationUrl(*redirect_, permissions));
    std::optional<BrowserProcess> browser = BrowserProcess::launch(argv);
    if (!browser) {
        // The worker has not been started yet, so this just closes the listener and its pipe.
        redirect_.reset();
        failLogin(attempt, "cannot start the browser");
        return;
    }
    redirect_->start(std::move(*browser), settings_.commandEndsWithBrowser, settings_.timeLimit,
                     [this, attempt, toMainThread = poster()](LoopbackRedirect::Outcome outcome) {
                         // Destroying the redirect joins the worker, which the worker cannot do to
                         // itself, so the outcome is handled on the main thread.
                         toMainThread([this, attempt, outcome = std::move(outcome)]() mutable {
                             onRedirect(attempt, std::move(outcome));
                         });
                     });
}

void BrowserSocialLogin::abandonSignIn() {
    redirect_.reset();
}

void BrowserSocialLogin::onRedirect(std::uint64_t attempt, LoopbackRedirect::Outcome outcome) {
    // An outcome already queued when its attempt was replaced must not touch the redirect of the
    // newer one.
    if (attempt != currentAttempt()) {
        return;
    }
    redirect_.reset();
    if (!outcome.signedIn) {
        failLogin(attempt, outcome.failure);
        return;
    }
    finishLogin(attempt, {std::move(outcome.userId), "", std::move(outcome.accessToken)});
}

}  // namespace engine
