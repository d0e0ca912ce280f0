#pragma once

#include <string>

class HeadlessSession;

// The tour's steps through the account popups: the settings with both switches turned, gift
// codes (one made through the server's admin commands and redeemed, then refused as used, and
// an unknown one refused) and the logout. The lobby's top-bar settings button opens the settings.
class AccountTourSteps {
public:
    AccountTourSteps() = delete;

    // The settings popup with the sound and keep-screen-on switches turned off.
    static bool settingsSwitches(HeadlessSession& session);
    // A code made with the server's "create-code" is redeemed: the coins grow by its amount.
    static bool redeemCode(HeadlessSession& session);
    // The same code again: "RedeemCodeUsed", no coins.
    static bool redeemUsedCode(HeadlessSession& session);
    // A code the server never made: "RedeemCodeNo".
    static bool redeemUnknownCode(HeadlessSession& session);
    // Back to the settings (or opened from the lobby's top bar), log out: the scene of a
    // signed-out player follows.
    static bool logout(HeadlessSession& session);

private:
    // Types `code` into the open redeem popup, confirms and waits for the message box; whether
    // it says the text of `messageKey` (a credit's amount is not compared).
    static bool submitCode(HeadlessSession& session, const std::string& code,
                           const std::string& messageKey);
};
