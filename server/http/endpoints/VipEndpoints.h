#pragma once

namespace server {

class Answer;
class Dispatcher;
class Transaction;
struct Request;

// "loadVIP" and "vipdaily": the VIP cards and their daily coins.
class VipEndpoints {
public:
    static void addTo(Dispatcher& dispatcher);

private:
    static Answer loadVip(const Request& request, Transaction& transaction);
    static Answer vipDaily(const Request& request, Transaction& transaction);
};

}  // namespace server
