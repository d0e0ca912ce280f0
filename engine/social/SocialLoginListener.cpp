#include "engine/social/SocialLoginListener.h"

namespace engine {

void SocialLoginListener::onLogin(bool /*success*/, const std::string& /*message*/) {}

void SocialLoginListener::onGraphResponse(const std::string& /*tag*/, const std::string& /*json*/) {
}

void SocialLoginListener::onGraphFailed(const std::string& /*tag*/,
                                        const std::string& /*message*/) {}

void SocialLoginListener::onFriendList(const std::string& /*json*/) {}

}  // namespace engine
