#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/MessageCodec.h"
#include "server/http/Answer.h"
#include "server/http/ClientGate.h"
#include "server/http/RateLimiter.h"
#include "server/http/Request.h"
#include "server/http/RequestOrigin.h"

namespace server {

class Clock;
class Logger;
class Store;
class Transaction;

// Turns a request body into the sealed answer: opens the envelope, checks "lt" against the
// server clock, runs the endpoint's handler in the transaction its kind asks for, and seals the
// JSON. Every failure, whatever its cause, leaves as the same sealed {"status":"fail"}.
class Dispatcher {
public:
    // A handler that runs inside the transaction the dispatcher opened for it.
    using TransactionHandler = std::function<Answer(const Request&, Transaction&)>;
    // A handler that opens its own transactions (or needs none).
    using StoreHandler = std::function<Answer(const Request&, Store&)>;

    // "lt" may differ from the server clock by this much in either direction.
    static constexpr std::int64_t kClockWindowSeconds = 60;
    // Bodies above this size are refused unread.
    static constexpr std::size_t kMaxBodyBytes = std::size_t{64} * 1024;

    Dispatcher(const protocol::MessageCodec& codec, Store& store, const Clock& clock,
               Logger& logger);

    // Reads: the handler sees one consistent snapshot and may not write.
    void addQuery(std::string name, TransactionHandler handler);
    // State changes: the handler runs in a write transaction that commits only when it answers
    // ok; the answer is recorded with the change, and a repeated identical request (same
    // endpoint and parameters, "lt" included) gets that answer again and changes nothing.
    void addCommand(std::string name, TransactionHandler handler);
    void addCustom(std::string name, StoreHandler handler);

    // Refuses requests beyond this rate (per second, bursts of twice as many) per player (the
    // "uid" or "me" a request names; 0: unlimited, the default) and whatever the gate refuses
    // per client address. Called before serving.
    void limitRates(double playerPerSecond, std::shared_ptr<ClientGate> gate);

    // The sealed answer to a body posted to /slots/<endpoint>.do from `origin`, whose peer the
    // handlers see as Request::peerAddress; the limits count against the gate's client address.
    std::string handle(std::string_view endpoint, std::string_view body,
                       const RequestOrigin& origin);
    // The answer handle() would give, with every write rolled back: nothing is committed and no
    // answer is recorded for a replay (for faults that spoil an answer the client then refuses).
    std::string rehearse(std::string_view endpoint, std::string_view body,
                         const RequestOrigin& origin);

private:
    enum class Kind { Query, Command, Custom };
    struct Endpoint {
        Kind kind = Kind::Query;
        TransactionHandler transactionHandler;
        StoreHandler storeHandler;
    };

    std::string respond(std::string_view endpoint, std::string_view body,
                        const RequestOrigin& origin, bool commit);
    Answer process(std::string_view endpoint, std::string_view body, const RequestOrigin& origin,
                   std::string_view address, bool commit);
    // Counts what the answer says against the client's address.
    void account(const Answer& answer, std::string_view address);
    Answer run(const Endpoint& endpoint, const Request& request, bool commit);
    Answer runCommand(const Endpoint& endpoint, const Request& request, bool commit);
    void logRequest(std::string_view endpoint, const Answer& answer, std::int64_t micros,
                    std::string_view address);
    // SHA-256 of the endpoint and every parameter, length-prefixed in key order.
    static std::string requestKey(const Request& request);

    const protocol::MessageCodec& codec_;
    Store& store_;
    const Clock& clock_;
    Logger& logger_;
    std::map<std::string, Endpoint, std::less<>> endpoints_;
    std::unique_ptr<RateLimiter> playerLimiter_ = std::make_unique<RateLimiter>(0, 1);
    std::shared_ptr<ClientGate> gate_ = std::make_shared<ClientGate>();
};

}  // namespace server
