#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The chips on the bonus game's eight bet bars. Bar b (0 at the left) carries item 8 - b, so
// the "elems" text, which lists items 1 to 8, reads the bars from the right.
class BonusBars {
public:
    static constexpr int kBars = 8;
    static constexpr int kMaxChips = 99;
    using Chips = std::array<int, kBars>;

    BonusBars() = default;
    explicit BonusBars(const Chips& chips) : chips_(chips) {}

    // Reads "n1,n2,...,n8," (items 1 to 8, one empty part after the last comma allowed);
    // nothing for any other text: another count of parts, a part that is not a whole number
    // from 0 to kMaxChips.
    static std::optional<BonusBars> fromElems(std::string_view text);
    // Items 1 to 8, each count followed by a comma: "0,0,2,0,0,0,0,5,".
    std::string elems() const;

    int chipsOn(int bar) const { return chips_[static_cast<std::size_t>(bar)]; }
    void setChips(int bar, int chips) { chips_[static_cast<std::size_t>(bar)] = chips; }
    int total() const;

    bool operator==(const BonusBars&) const = default;

private:
    static int barOfItem(int item) { return kBars - item; }

    Chips chips_{};
};
