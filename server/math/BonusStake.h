#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Chips placed on the bonus game's eight items, item 1 first: the "elems" request parameter and
// the "belems" answer member, each count a decimal number followed by a comma.
class BonusStake {
public:
    static constexpr int kItems = 8;
    // A bar of the bonus game holds at most this many chips.
    static constexpr int kMaxChipsPerItem = 99;

    BonusStake() = default;
    explicit BonusStake(const std::array<int, kItems>& chips) : chips_(chips) {}

    // Reads "n1,n2,...,n8," (the last comma may be left out); nullopt for anything else, for a
    // count above the bar limit included.
    static std::optional<BonusStake> parse(std::string_view text);
    // One chip on each item from item 8 down as far as `chips` go: what the client's all-plus
    // button places on empty bars.
    static BonusStake onePerItem(int chips);
    std::string format() const;

    // Chips on item 1 to 8.
    int chipsOn(int item) const { return chips_[static_cast<std::size_t>(item - 1)]; }
    int total() const;
    bool isEmpty() const { return total() == 0; }

    bool operator==(const BonusStake&) const = default;

private:
    std::array<int, kItems> chips_{};
};

}  // namespace server
