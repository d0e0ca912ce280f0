#pragma once

namespace server {

class Answer;
class Dispatcher;
class Store;
class Transaction;
struct Request;

// "loadInvitee", "acceptInvitation" and "getreward": both sides of an invitation.
class InvitationEndpoints {
public:
    static void addTo(Dispatcher& dispatcher);

private:
    // Writes once per player, when the first load draws the player's invitation code.
    static Answer loadInvitee(const Request& request, Store& store);
    static Answer acceptInvitation(const Request& request, Transaction& transaction);
    static Answer getReward(const Request& request, Transaction& transaction);
};

}  // namespace server
