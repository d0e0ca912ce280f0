#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

// The drawn portraits most asked for, least recently used first out. A portrait depends only
// on the seed's colour and the initials, and drawing one costs milliseconds of CPU to whoever
// asks, signed in or not.
class AvatarCache {
public:
    explicit AvatarCache(std::size_t capacity = kDefaultCapacity);

    // AvatarPainter::paint(seed, initials), drawn once while it stays among the kept ones.
    std::string picture(std::string_view seed, std::string_view initials);
    std::size_t size() const;

    // Some 6 KB each: a few megabytes at most.
    static constexpr std::size_t kDefaultCapacity = 512;

private:
    using Entry = std::pair<std::string, std::string>;

    std::size_t capacity_;
    mutable std::mutex mutex_;
    // Most recently used first: key and PNG bytes.
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

}  // namespace server
