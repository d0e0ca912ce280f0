#pragma once

#include <string>

namespace engine {

// A signed-in social account. The token and the identifier never go to a log.
struct SocialSession {
    std::string userId;
    // Empty until the provider's "me" answer gave it.
    std::string name;
    std::string accessToken;
};

}  // namespace engine
