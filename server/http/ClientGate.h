#pragma once

#include <string>
#include <string_view>

#include "server/http/ClientLimits.h"
#include "server/http/RateLimiter.h"
#include "server/http/RequestOrigin.h"

namespace server {

// The per-address limits of one instance, shared by the game protocol and the plain routes:
// requests, guesses and unauthenticated writes of each client address, the address taken from
// a trusted proxy's X-Forwarded-For.
class ClientGate {
public:
    explicit ClientGate(ClientLimits limits = {});

    // The client's address: the last X-Forwarded-For entry when the peer is a trusted proxy
    // (the one that proxy added), else the peer itself.
    std::string clientAddress(const RequestOrigin& origin) const;

    // Takes one request from the address's budget; false when it is spent.
    bool admitRequest(std::string_view address);
    // Whether the address still has guesses left; noteGuess spends one.
    bool mayGuess(std::string_view address);
    void noteGuess(std::string_view address);
    // Whether the address may make an unauthenticated write; noteAnonymousWrite spends one.
    bool mayWriteAnonymously(std::string_view address);
    void noteAnonymousWrite(std::string_view address);

private:
    static double monotonicSeconds();

    std::vector<std::string> trustedProxies_;
    RateLimiter requests_;
    RateLimiter guesses_;
    RateLimiter anonymousWrites_;
};

}  // namespace server
