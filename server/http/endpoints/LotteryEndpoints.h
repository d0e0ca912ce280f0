#pragma once

namespace server {

class Answer;
class Dispatcher;
class RandomSource;
class Transaction;
struct Request;

// "lottery": a turn of the prize wheel.
class LotteryEndpoints {
public:
    // `random` must outlive the dispatcher.
    static void addTo(Dispatcher& dispatcher, RandomSource& random);

private:
    static Answer lottery(const Request& request, Transaction& transaction, RandomSource& random);
};

}  // namespace server
