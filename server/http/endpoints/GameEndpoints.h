#pragma once

namespace server {

class Answer;
class BonusService;
class Dispatcher;
class GameMath;
class RandomSource;
class SpinService;
class Store;
class ThemeCatalog;
class Transaction;
struct Request;

// "loadGameInfo", "spin", "loadscatterandbonus" and "bonus": opening a theme, spinning, and
// the free spins and bonus game a spin wins.
class GameEndpoints {
public:
    // `math` and `random` must outlive the dispatcher.
    // `forcedSpins`: spins play the symbols queued for the player (a development switch).
    static void addTo(Dispatcher& dispatcher, const GameMath& math, RandomSource& random,
                      bool forcedSpins = false);

private:
    static Answer loadGameInfo(const Request& request, Transaction& transaction,
                               const ThemeCatalog& catalog);
    static Answer spin(const Request& request, Transaction& transaction, const SpinService& spins);
    static Answer loadScatterAndBonus(const Request& request, Store& store,
                                      const BonusService& bonuses);
    static Answer bonus(const Request& request, Transaction& transaction,
                        const BonusService& bonuses);
};

}  // namespace server
