#pragma once

namespace server {

class Answer;
class Dispatcher;
class Transaction;
struct Request;

// "loadInvitee", "acceptInvitation" and "getreward": both sides of an invitation.
class InvitationEndpoints {
public:
    static void addTo(Dispatcher& dispatcher);

private:
    static Answer loadInvitee(const Request& request, Transaction& transaction);
    static Answer acceptInvitation(const Request& request, Transaction& transaction);
    static Answer getReward(const Request& request, Transaction& transaction);
};

}  // namespace server
