/*
 * Builds one machine per theme from a catalog it owns and finds them by theme number. The catalog
 * is moved into its member before the machines are made, since they refer to the member and not to
 * the parameter.
 */
#include "server/math/GameMath.h"

namespace server {

GameMath::GameMath(ThemeCatalog catalog) : catalog_(std::move(catalog)) {
    machines_.reserve(catalog_.themes().size());
    for (const ThemeInfo& theme : catalog_.themes()) {
        machines_.emplace_back(theme, catalog_.paytable(), catalog_.bigWinMultiple());
    }
}

const GameMath& GameMath::builtIn() {
    static const GameMath math(ThemeCatalog::builtIn());
    return math;
}

// Matches the theme's own number, not its position in the list.
const SlotMachine* GameMath::machine(int number) const {
    for (const SlotMachine& candidate : machines_) {
        if (candidate.theme().number == number) {
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace server
