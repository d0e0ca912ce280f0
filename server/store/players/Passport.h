#pragma once

#include <string>

namespace server {

// The account a player signs in with and the profile it brings along.
struct Passport {
    static constexpr int kGuest = 0;
    static constexpr int kFacebook = 3;

    int type = kGuest;
    // The device identifier for a guest, the social user identifier otherwise.
    std::string account;
    std::string nickname;
    std::string pictureUrl;
    int platform = 0;
};

}  // namespace server
