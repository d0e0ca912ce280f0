/*
 * Turns an operator's text into a player number: text without a leading '#' is looked up as an ID
 * code, the rest is parsed as a number and must belong to a player.
 */
#include "server/admin/PlayerReference.h"

#include <charconv>

#include "server/store/players/PlayerDirectory.h"
#include "server/store/players/PlayerRepository.h"

namespace server {

std::optional<std::int64_t> PlayerReference::resolve(Transaction& transaction,
                                                     std::string_view reference) {
    if (!reference.starts_with('#')) {
        return PlayerRepository::findByIdCode(transaction, reference);
    }
    const std::string_view digits = reference.substr(1);
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // "#42x" parses as 42 but stops at the x, so end falls short and the reference is refused.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return std::nullopt;
    }
    if (!PlayerDirectory::find(transaction, id)) {
        return std::nullopt;
    }
    return id;
}

}  // namespace server
