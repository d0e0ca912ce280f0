#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/math/BonusRing.h"
#include "server/math/Paytable.h"
#include "server/math/ThemeInfo.h"

namespace server {

// The six themes, the paytable, the bonus ring and the big-win rule, read from the theme file
// that the content generator reads too (content/themes.json, embedded into the server when it
// is built). Element numbers in the file count from 1; the catalog numbers symbols from 0.
class ThemeCatalog {
public:
    // Theme numbers run from 1 to this.
    static constexpr int kMaxThemeNumber = 1000;

    ThemeCatalog() = default;
    ThemeCatalog(std::vector<ThemeInfo> themes, Paytable paytable, BonusRing bonusRing,
                 int bigWinMultiple, double chipValueInTotalBets);

    // nullopt, with the reason in `error`, when the text is not a complete and consistent theme
    // file.
    static std::optional<ThemeCatalog> parse(std::string_view json, std::string& error);
    // The theme file compiled into this program; it is checked by the tests, so a failure to
    // read it stops the program.
    static const ThemeCatalog& builtIn();
    static std::string_view builtInText();

    const std::vector<ThemeInfo>& themes() const { return themes_; }
    // The theme numbered `number`, or null.
    const ThemeInfo* find(int number) const;
    const Paytable& paytable() const { return paytable_; }
    const BonusRing& bonusRing() const { return bonusRing_; }
    // A spin whose lines pay at least this many total bets is a big win.
    int bigWinMultiple() const { return bigWinMultiple_; }
    // The coin value of one bonus chip, in total bets of the spin that won the game.
    double chipValueInTotalBets() const { return chipValueInTotalBets_; }
    // The chip value, in millionths of a coin, of a bonus game won with this total bet.
    std::int64_t chipValueMicros(std::int64_t totalBetMicros) const;

private:
    std::vector<ThemeInfo> themes_;
    Paytable paytable_;
    BonusRing bonusRing_;
    int bigWinMultiple_ = 0;
    double chipValueInTotalBets_ = 0;
};

}  // namespace server
