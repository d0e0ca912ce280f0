#pragma once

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
    static void addTo(Dispatcher& dispatcher, PictureUrlPolicy pictures);

private:
    static Answer handshake(const Request& request, Store& store);
    static Answer login(const PictureUrlPolicy& pictures, const Request& request,
                        Transaction& transaction);
    static Answer loadInfo(const Request& request, Transaction& transaction);
};

}  // namespace server
