#pragma once

namespace server {

class Answer;
class Dispatcher;
class Transaction;
struct Request;

// "loadBank" and "bankcash": the banks' balances and their withdrawal.
class BankEndpoints {
public:
    static void addTo(Dispatcher& dispatcher);

private:
    static Answer loadBank(const Request& request, Transaction& transaction);
    static Answer bankCash(const Request& request, Transaction& transaction);
};

}  // namespace server
