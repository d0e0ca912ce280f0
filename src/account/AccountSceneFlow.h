#pragma once

// Where the account screens lead: after an account change to the scene of the signed-in player,
// after a logout to the scene of a player without an ID code. Both pass through the loading
// scene to the application's first-scene choice, so they follow it when it changes.
class AccountSceneFlow {
public:
    static constexpr const char* kLoginFailedKey = "LoginFailed2";
    static constexpr const char* kLoginSucceedKey = "LoginSucceed";
    static constexpr float kMessageSeconds = 1.0f;

    AccountSceneFlow() = delete;

    // The completion of an account change (`Server::changePassport`): removes the wait mask;
    // with success and an ID code stored, the player's scene follows, else "LoginFailed2".
    static void accountChanged(bool ok);
    // As accountChanged, and "LoginSucceed" once the login and the record load succeeded.
    static void socialAccountChanged(bool ok);
    // The scene of a player who has just logged out.
    static void showSignedOut();

private:
    // The completion of an account change; `successKey` (may be null) is shown on success.
    static void finishChange(bool ok, const char* successKey);
};
