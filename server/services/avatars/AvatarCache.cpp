/*
 * Keeps painted portraits in a list ordered by use, with a map from key to list position; one
 * mutex guards both.
 */
#include "server/services/avatars/AvatarCache.h"

#include <algorithm>

#include "server/services/avatars/AvatarPainter.h"

namespace server {

AvatarCache::AvatarCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

std::string AvatarCache::picture(std::string_view seed, std::string_view initials) {
    const int colour = AvatarPainter::colourIndexOf(seed);
    const std::string glyphs = AvatarPainter::drawableInitials(initials);
    // Seeds that hash to one colour share an entry, as do initials that differ only in undrawable
    // characters.
    const std::string key = std::to_string(colour) + "-" + glyphs;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = byKey_.find(key); found != byKey_.end()) {
            // Splicing moves the node without copying it, and the iterator held in the map stays
            // valid.
            entries_.splice(entries_.begin(), entries_, found->second);
            return found->second->second;
        }
    }
    // Drawn outside the lock, so that a miss does not hold up the hits.
    std::string png = AvatarPainter::paintInColour(colour, glyphs);
    std::lock_guard lock(mutex_);
    // Another thread may have painted the same key meanwhile; adding it twice would leave a list
    // entry the map does not point to.
    if (byKey_.find(key) == byKey_.end()) {
        entries_.emplace_front(key, png);
        byKey_.emplace(key, entries_.begin());
        if (entries_.size() > capacity_) {
            // The key is read from the last entry, so the map is erased first.
            byKey_.erase(entries_.back().first);
            entries_.pop_back();
        }
    }
    return png;
}

std::size_t AvatarCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace server
