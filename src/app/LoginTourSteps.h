#pragma once

class HeadlessSession;

// The login scene's steps of the headless tour (see HeadlessTour::steps): the guest and the
// social sign-in through the scene's own buttons, each ending in the lobby.
class LoginTourSteps {
public:
    // The name the tour signs in to the social network with, unless --social-name gave one.
    static constexpr const char* kSocialName = "Tour Player";

    LoginTourSteps() = delete;

    // The guest button, then Confirm on the guest warning: the lobby follows the login.
    static bool guestSignIn(HeadlessSession& session);
    // The Facebook button on the login scene (after the logout): the social network's sign-in,
    // its profile and picture, the login with its token, and the lobby.
    static bool socialSignIn(HeadlessSession& session);

private:
    // Waits for the lobby after a sign-in and for it to settle; whether both happened.
    static bool reachLobby(HeadlessSession& session, const char* signIn);
};
