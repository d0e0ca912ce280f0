#pragma once

namespace server {

class Answer;
class Dispatcher;
class Transaction;
struct Request;

// "timebonus" and "reward": the lobby's time bonus and the shop's free rewards.
class RewardEndpoints {
public:
    static void addTo(Dispatcher& dispatcher);

private:
    static Answer timeBonus(const Request& request, Transaction& transaction);
    static Answer reward(const Request& request, Transaction& transaction);
};

}  // namespace server
