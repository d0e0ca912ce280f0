#pragma once

#include <string>
#include <string_view>

#include "server/services/session/PictureUrlPolicy.h"

namespace server {

class Answer;
class Dispatcher;
class Store;
class Transaction;
struct Request;

// "handshake", "login" and "loadinfo": the server clock, signing in by account and the player
// record.
class SessionEndpoints {
public:
    // `devIdentity`: the development identity provider checks the social accounts' tokens;
    // without it no social login can be checked, so every one is refused. `pictures` decides
    // which picture URLs a login may name.
    static void addTo(Dispatcher& dispatcher, bool devIdentity, PictureUrlPolicy pictures);

private:
    static Answer handshake(const Request& request, Store& store);
    static Answer login(const PictureUrlPolicy& pictures, bool devIdentity, const Request& request,
                        Transaction& transaction);
    // A social account signs in only with a token of its own from the identity provider ("tk"):
    // its user identifier is public. The refusal's reason, or "" when the token vouches for it.
    static std::string socialRefusal(const Request& request, Transaction& transaction,
                                     std::string_view account, bool devIdentity);
    static Answer loadInfo(const Request& request, Transaction& transaction);
};

}  // namespace server
