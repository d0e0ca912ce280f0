#pragma once

#include <vector>

#include "server/math/SlotMachine.h"
#include "server/math/ThemeCatalog.h"

namespace server {

// The math model the services play: the theme catalog and one machine per theme. Machines keep
// references into the catalog, so a GameMath is neither copied nor moved.
class GameMath {
public:
    explicit GameMath(ThemeCatalog catalog);
    GameMath(const GameMath&) = delete;
    GameMath& operator=(const GameMath&) = delete;

    // The model of the theme file compiled into this program.
    static const GameMath& builtIn();

    const ThemeCatalog& catalog() const { return catalog_; }
    // The machine of theme `number`, or null.
    const SlotMachine* machine(int number) const;

private:
    ThemeCatalog catalog_;
    std::vector<SlotMachine> machines_;
};

}  // namespace server
