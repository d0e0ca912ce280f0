/*
 * Limits requests per key with buckets that refill by elapsed time, without a timer. admit() and
 * wouldAdmit() take the mutex and go through refilled(), which creates or updates the bucket;
 * forgetIdle() bounds the map. Those two private methods count on the caller holding the lock.
 */
#include "server/http/RateLimiter.h"

#include <algorithm>

namespace server {

// With a burst below 1 a bucket could never hold the whole token admit() needs.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(std::max(perSecond, 0.0)), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::admit(std::string_view key, double nowSeconds) {
    if (!enabled()) {
        return true;
    }
    std::lock_guard lock(mutex_);
    Bucket& bucket = refilled(key, nowSeconds);
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

bool RateLimiter::wouldAdmit(std::string_view key, double nowSeconds) {
    if (!enabled()) {
        return true;
    }
    std::lock_guard lock(mutex_);
    return refilled(key, nowSeconds).tokens >= 1.0;
}

RateLimiter::Bucket& RateLimiter::refilled(std::string_view key, double nowSeconds) {
    auto found = buckets_.find(std::string(key));
    if (found == buckets_.end()) {
        if (buckets_.size() >= kMaxTrackedKeys) {
            // Done before the insertion, so the new bucket cannot be swept away with the others.
            forgetIdle(nowSeconds);
        }
        found = buckets_.emplace(std::string(key), Bucket{burst_, nowSeconds}).first;
    }
    Bucket& bucket = found->second;
    const double elapsed = std::max(nowSeconds - bucket.updatedAt, 0.0);
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
    bucket.updatedAt = std::max(bucket.updatedAt, nowSeconds);
    return bucket;
}

void RateLimiter::forgetIdle(double nowSeconds) {
    // With a burst of 10 and 2 per second, a bucket untouched for 5 seconds is full again and
    // equals a new one. The divisor is above 0, as both callers of refilled() return early
    // otherwise.
    const double refillSeconds = burst_ / perSecond_;
    std::erase_if(buckets_, [&](const auto& entry) {
        return nowSeconds - entry.second.updatedAt >= refillSeconds;
    });
    // A flood of distinct keys that are all busy: start over rather than grow without bound.
    if (buckets_.size() >= kMaxTrackedKeys) {
        buckets_.clear();
    }
}

}  // namespace server
