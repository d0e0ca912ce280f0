#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

// Token buckets per key (a player's ID code, a client address): each key may make `burst`
// requests at once and `perSecond` requests per second after that. The buckets live in this
// instance's memory: a counter shared through the database would turn every request into a
// write on a row that all players behind one address share (docs/operations.md).
class RateLimiter {
public:
    // A perSecond of 0 admits everything.
    RateLimiter(double perSecond, double burst);

    // Takes one token from the key's bucket; false when it is empty. `nowSeconds` comes from a
    // monotonic clock.
    bool admit(std::string_view key, double nowSeconds);
    // Whether admit() would take a token now, without taking it.
    bool wouldAdmit(std::string_view key, double nowSeconds);
    bool enabled() const { return perSecond_ > 0; }

    // Beyond this many keys, buckets that have refilled are forgotten (they hold no history).
    static constexpr std::size_t kMaxTrackedKeys = 100'000;

private:
    struct Bucket {
        double tokens = 0;
        double updatedAt = 0;
    };

    // The key's bucket refilled up to now, created full when new.
    Bucket& refilled(std::string_view key, double nowSeconds);
    void forgetIdle(double nowSeconds);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
