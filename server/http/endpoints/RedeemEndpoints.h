/*
 * Connects one command to a handler that redeems a typed code within a transaction.
 */
#pragma once

namespace server {

class Answer;
class Dispatcher;
class Transaction;
struct Request;

// "redeem": gift codes.
class RedeemEndpoints {
public:
    static void addTo(Dispatcher& dispatcher);

private:
    static Answer redeem(const Request& request, Transaction& transaction);
};

}  // namespace server
