/*
 * Carries a posted body through limits, decoding, endpoint lookup and a handler to a sealed
 * answer. respond() is the shared path of real and rehearsed requests, and the commit flag it
 * passes down decides whether writes stay. A refusal gets its own reason, which reaches the log
 * but not the client. Endpoints and limits are plain members without a lock, so they must be set
 * up before requests arrive.
 */
#include "server/http/Dispatcher.h"

#include <chrono>
#include <exception>

#include "server/base/Clock.h"
#include "server/base/Logger.h"
#include "server/base/Sha256.h"
#include "server/http/ParameterReader.h"
#include "server/store/RequestReplyRepository.h"
#include "server/store/RollbackStore.h"
#include "server/store/Store.h"

namespace server {

Dispatcher::Dispatcher(const protocol::MessageCodec& codec, Store& store, const Clock& clock,
                       Logger& logger)
    : codec_(codec), store_(store), clock_(clock), logger_(logger) {}

void Dispatcher::addQuery(std::string name, TransactionHandler handler) {
    endpoints_[std::move(name)] = Endpoint{Kind::Query, std::move(handler), {}};
}

void Dispatcher::addCommand(std::string name, TransactionHandler handler) {
    endpoints_[std::move(name)] = Endpoint{Kind::Command, std::move(handler), {}};
}

void Dispatcher::addCustom(std::string name, StoreHandler handler) {
    endpoints_[std::move(name)] = Endpoint{Kind::Custom, {}, std::move(handler)};
}

namespace {

// The player a request names: its "uid", or its "me" (most endpoints name the player so).
std::string namedPlayer(const protocol::ParameterMap& parameters) {
    // A non-empty "uid" wins over "me". An empty result makes process() skip both the guess check
    // and the player's limit.
    for (const char* key : {"uid", "me"}) {
        if (const auto found = parameters.find(key);
            found != parameters.end() && !found->second.empty()) {
            return found->second;
        }
    }
    return {};
}

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void Dispatcher::limitRates(double playerPerSecond, std::shared_ptr<ClientGate> gate) {
    // A rate of 5 gives bursts of 10. The gate must not be null, since respond() calls it for each
    // request.
    playerLimiter_ = std::make_unique<RateLimiter>(playerPerSecond, 2 * playerPerSecond);
    gate_ = std::move(gate);
}

std::string Dispatcher::handle(std::string_view endpoint, std::string_view body,
                               const RequestOrigin& origin) {
    return respond(endpoint, body, origin, true);
}

std::string Dispatcher::rehearse(std::string_view endpoint, std::string_view body,
                                 const RequestOrigin& origin) {
    return respond(endpoint, body, origin, false);
}

std::string Dispatcher::respond(std::string_view endpoint, std::string_view body,
                                const RequestOrigin& origin, bool commit) {
    const auto started = std::chrono::steady_clock::now();
    const std::string address = gate_->clientAddress(origin);
    Answer answer = Answer::fail("internal_error");
    try {
        answer = gate_->admitRequest(address) ? process(endpoint, body, origin, address, commit)
                                              : Answer::fail("rate_limited");
    } catch (const std::exception&) {
        answer = Answer::fail("internal_error");
    }
    // Charging has to wait until here, because only the finished answer tells whether the request
    // was a guess or an anonymous write.
    account(answer, address);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    logRequest(endpoint, answer,
               std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count(), address);
    return codec_.seal(answer.isOk() ? answer.json() : Answer::fail("").json());
}

void Dispatcher::account(const Answer& answer, std::string_view address) {
    if (answer.isGuess() || answer.reason() == "unknown_player") {
        gate_->noteGuess(address);
    }
    if (answer.wroteAnonymously()) {
        gate_->noteAnonymousWrite(address);
    }
}

Answer Dispatcher::process(std::string_view endpoint, std::string_view body,
                           const RequestOrigin& origin, std::string_view address, bool commit) {
    if (body.size() > kMaxBodyBytes) {
        return Answer::fail("body_too_large");
    }
    const auto envelope = protocol::MessageCodec::parseRequestBody(body);
    if (!envelope) {
        return Answer::fail("malformed_body");
    }
    auto parameters = codec_.openParameters(envelope->data);
    if (!parameters) {
        return Answer::fail("unreadable_parameters");
    }
    // The endpoint is looked up before the limits below, so a request for an unknown name spends
    // nothing of a player's budget.
    const auto found = endpoints_.find(endpoint);
    if (found == endpoints_.end()) {
        return Answer::fail("unknown_endpoint");
    }
    if (const std::string player = namedPlayer(*parameters); !player.empty()) {
        // Whoever keeps naming players that do not exist is searching for ID codes.
        if (!gate_->mayGuess(address)) {
            return Answer::fail("guessing");
        }
        // Asked after the guess check, so an address that is out of guesses does not use up the
        // budget of the player it names.
        if (!playerLimiter_->admit(player, monotonicSeconds())) {
            return Answer::fail("rate_limited");
        }
    }
    Request request{std::string(endpoint),
                    std::move(*parameters),
                    clock_.now(),
                    0,
                    std::string(origin.peerAddress),
                    gate_->mayWriteAnonymously(address)};
    // The parameters were moved into the request above, so the reader has to work on
    // request.parameters.
    ParameterReader reader(request.parameters);
    const auto clientTime = reader.integer("lt", 0, INT64_MAX / 2);
    if (!clientTime) {
        return Answer::fail(reader.reason());
    }
    // Both ends are inclusive: at server time 1000 an "lt" from 940 to 1060 passes and 939 is
    // stale.
    if (*clientTime < request.now - kClockWindowSeconds ||
        *clientTime > request.now + kClockWindowSeconds) {
        return Answer::fail("stale_lt");
    }
    request.clientTime = *clientTime;
    return run(found->second, request, commit);
}

Answer Dispatcher::run(const Endpoint& endpoint, const Request& request, bool commit) {
    switch (endpoint.kind) {
        case Kind::Custom: {
            if (commit) {
                return endpoint.storeHandler(request, store_);
            }
            // A custom handler opens its own transactions, so a rehearsal can undo its writes only
            // by handing it a wrapper in place of the real store.
            RollbackStore rollback(store_);
            return endpoint.storeHandler(request, rollback);
        }
        case Kind::Command:
            return runCommand(endpoint, request, commit);
        case Kind::Query:
            break;
    }
    // Queries ignore the commit flag, as a read has no writes to undo. The handler's answer is
    // returned only if the store reports the read as successful.
    Answer answer = Answer::fail("store_failed");
    const bool read = store_.read([&](Transaction& transaction) {
        answer = endpoint.transactionHandler(request, transaction);
        return true;
    });
    return read ? std::move(answer) : Answer::fail("store_failed");
}

Answer Dispatcher::runCommand(const Endpoint& endpoint, const Request& request, bool commit) {
    const std::string key = requestKey(request);
    Answer answer = Answer::fail("store_failed");
    // The lookup, the handler's changes and the recorded reply share one write transaction, so a
    // change and its reply are stored together or not at all. Returning false from the lambda asks
    // for a rollback.
    const bool committed = store_.write([&](Transaction& transaction) {
        if (auto previous = RequestReplyRepository::find(transaction, key)) {
            answer = Answer::replay(std::move(*previous));
            // A replay must report success when committing, or the check after the transaction
            // would turn an ok replay into "store_failed".
            return commit;
        }
        answer = endpoint.transactionHandler(request, transaction);
        // A failed answer is not recorded, so the same request sent again runs the handler afresh.
        if (!answer.isOk() || !commit) {
            return false;
        }
        RequestReplyRepository::record(transaction, key, request.endpoint, answer.json(),
                                       request.now);
        return true;
    });
    // A handler's ok counts only once the store has committed. A failed answer keeps its own
    // reason, and a rehearsal, which is meant to roll back, keeps its ok.
    if (commit && !committed && answer.isOk()) {
        return Answer::fail("store_failed");
    }
    return answer;
}

void Dispatcher::logRequest(std::string_view endpoint, const Answer& answer, std::int64_t micros,
                            std::string_view address) {
    const Logger::Level level = answer.isOk() ? Logger::Level::Info : Logger::Level::Warning;
    if (!logger_.enabled(level)) {
        return;
    }
    // The endpoint is text from the request and may match nothing, so only its first 40 characters
    // are logged.
    logger_.log(level, "request",
                {{"endpoint", std::string(endpoint.substr(0, 40))},
                 {"status", answer.isOk() ? "ok" : "fail"},
                 {"reason", answer.reason()},
                 {"micros", std::to_string(micros)},
                 {"remote", std::string(address)}});
}

std::string Dispatcher::requestKey(const Request& request) {
    std::string canonical;
    // The lengths keep neighbouring fields apart: "ab","c" becomes "2:ab1:c" and "a","bc" becomes
    // "1:a2:bc", where bare joining would give both the same key.
    const auto appendField = [&canonical](std::string_view field) {
        canonical += std::to_string(field.size());
        canonical += ':';
        canonical += field;
    };
    appendField(request.endpoint);
    for (const auto& [key, value] : request.parameters) {
        appendField(key);
        appendField(value);
    }
    return Sha256::hexDigest(canonical);
}

}  // namespace server
