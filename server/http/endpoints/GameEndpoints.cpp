/*
 * Connects four game requests to the spin, bonus and game info services. A handler reads its
 * parameters with a ParameterReader, stops if one is refused, calls its service and copies the
 * result into an Answer. Problems with parameters or in the service become Answer::fail with a
 * reason, while a spin refused for coins or level is a normal answer with its own code. Bets and
 * coin prizes are handled as whole millionths of a coin and become floating-point numbers only in
 * the answer. Free spins and bonus games that are pending are reported by loadScatterAndBonus.
 */
#include "server/http/endpoints/GameEndpoints.h"

#include <string>

#include "server/base/Coins.h"
#include "server/http/Answer.h"
#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/services/play/BonusService.h"
#include "server/services/play/GameInfoService.h"
#include "server/services/play/SpinService.h"

namespace server {
namespace {

constexpr std::int64_t kMaxLineCount = 999;
// "0.500000" and the like; long enough for every bet the themes have.
constexpr std::size_t kMaxBetLength = 24;
// Eight counts of up to two digits, each with its comma.
constexpr std::size_t kMaxStakeLength = 24;

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

// Coins as the JSON floating-point number the client reads ("12.0" for a whole amount).
double coinsNumber(std::int64_t micros) {
    // Converted before the division, so that 500000 gives 0.5 and no fraction is cut off.
    return static_cast<double>(micros) / Coins::kMicrosPerCoin;
}

// The bet per line in millionths; nothing when it is missing, malformed or not positive.
std::optional<std::int64_t> readBet(ParameterReader& reader) {
    const auto text = reader.text("bet", kMaxBetLength);
    if (!text) {
        return std::nullopt;
    }
    const auto micros = Coins::parse(*text);
    // A missing or too long bet has left its reason in the reader, but a malformed or non-positive
    // one has not; spin() supplies the reason for that case itself.
    if (!micros || *micros <= 0) {
        return std::nullopt;
    }
    return micros;
}

// Writes the symbols in the order of the window's cells and one line number per win. The prize is
// taken from the result, while the chips and free spins come from the outcome inside it.
void addSpinOutcome(Answer& answer, const SpinResult& result) {
    const SpinOutcome& outcome = result.outcome;
    rapidjson::Value symbols = answer.makeArray();
    for (const int symbol : outcome.window.cells) {
        answer.append(symbols, rapidjson::Value(symbol));
    }
    rapidjson::Value lines = answer.makeArray();
    for (const LineWin& win : outcome.wins) {
        answer.append(lines, rapidjson::Value(win.line));
    }
    answer.setValue("result", std::move(symbols))
        .setString("bigwin", outcome.bigWin ? "1" : "0")
        .setString("capital", decimal(outcome.bonusChips))
        .setString("freespin", decimal(outcome.freeSpins))
        .setNumber("prize", coinsNumber(result.prize))
        .setValue("lines", std::move(lines));
}

}  // namespace

void GameEndpoints::addTo(Dispatcher& dispatcher, const GameMath& math, RandomSource& random,
                          bool forcedSpins) {
    // The handlers run after addTo() has returned, so they capture the services by value; the
    // catalogue is captured by reference and has to stay alive along with math.
    const SpinService spins(math, random, forcedSpins);
    const BonusService bonuses(math, random);
    dispatcher.addQuery("loadGameInfo", [&catalog = math.catalog()](const Request& request,
                                                                    Transaction& transaction) {
        return loadGameInfo(request, transaction, catalog);
    });
    dispatcher.addCommand("spin", [spins](const Request& request, Transaction& transaction) {
        return spin(request, transaction, spins);
    });
    // This handler gets the Store itself and not a Transaction, because BonusService::pending()
    // takes the store.
    dispatcher.addCustom("loadscatterandbonus", [bonuses](const Request& request, Store& store) {
        return loadScatterAndBonus(request, store, bonuses);
    });
    dispatcher.addCommand("bonus", [bonuses](const Request& request, Transaction& transaction) {
        return bonus(request, transaction, bonuses);
    });
}

Answer GameEndpoints::loadGameInfo(const Request& request, Transaction& transaction,
                                   const ThemeCatalog& catalog) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    const auto gid = reader.theme("gid");
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    const auto theme = GameInfoService::load(transaction, catalog, *idCode, *gid);
    if (!theme) {
        return Answer::fail(theme.reason());
    }
    // The first star opens the result, which the check above has made valid; the second follows
    // what it holds to the theme.
    const ThemeInfo& info = **theme;
    Answer answer = Answer::ok();
    answer.setInteger("gid", info.number)
        .setString("plv", decimal(info.unlockLevel))
        .setString("elemnum", decimal(info.elementCount))
        .setString("maxline", decimal(info.maxLines))
        .setString("betitems", info.betItemsText());
    return answer;
}

Answer GameEndpoints::spin(const Request& request, Transaction& transaction,
                           const SpinService& spins) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("uid");
    const auto gid = reader.theme("game");
    const auto lineCount = reader.integer("line", 1, kMaxLineCount);
    const auto freeSpin = reader.integer("fs", 0, 1);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    // The bet is read after the common check, so a problem with another parameter is named first:
    // with "fs" and "bet" both missing, the reason is "missing_parameter:fs".
    const auto bet = readBet(reader);
    if (!bet) {
        return Answer::fail(reader.failed() ? reader.reason() : "invalid_parameter:bet");
    }
    // The dereferences rely on the two checks above. The ranges read earlier keep the cast
    // lossless, at 999 lines at most, and make *freeSpin either 0 or 1.
    const SpinRequest spinRequest{*idCode, *gid, static_cast<int>(*lineCount), *bet,
                                  *freeSpin == 1};
    const auto result = spins.spin(transaction, spinRequest, request.now);
    if (!result) {
        return Answer::fail(result.reason());
    }
    Answer answer = Answer::ok();
    // Both refusals return early with only the code added; the symbols, the prize and "lt" are
    // left out.
    switch (result->refusal) {
        case SpinResult::Refusal::LessCoin:
            answer.setString("code", "lesscoin");
            return answer;
        case SpinResult::Refusal::LessLevel:
            answer.setString("code", "lesslv");
            return answer;
        case SpinResult::Refusal::None:
            break;
    }
    answer.setString("code", "ok")
        .setString("uid", *idCode)
        .setString("lt", decimal(request.clientTime));
    addSpinOutcome(answer, *result);
    return answer;
}

Answer GameEndpoints::loadScatterAndBonus(const Request& request, Store& store,
                                          const BonusService& bonuses) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    const auto gid = reader.theme("game");
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    const auto features = bonuses.pending(store, *idCode, *gid, request.now);
    if (!features) {
        return Answer::fail(features.reason());
    }
    Answer answer = Answer::ok();
    // Absent members tell the client that nothing is pending: it spins on its own as soon as
    // "snum" is there.
    if (const auto& game = features->bonusGame) {
        // The stake is sent only while free plays remain; otherwise "belems" is present but empty.
        answer.setInteger("bcapital", game->chips)
            .setNumber("bbet", coinsNumber(game->chipValueMicros))
            .setString("belems", game->freePlays > 0 ? game->stake.format() : "")
            .setInteger("bfreenum", game->freePlays)
            .setInteger("bwin", game->totalWin);
    }
    // Checked apart from the bonus game: one answer can hold both groups of members, one or none.
    if (const auto& freeSpins = features->freeSpins) {
        answer.setInteger("snum", freeSpins->remaining)
            .setInteger("sline", freeSpins->lineCount)
            .setNumber("sbet", coinsNumber(freeSpins->betPerLine));
    }
    return answer;
}

Answer GameEndpoints::bonus(const Request& request, Transaction& transaction,
                            const BonusService& bonuses) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("uid");
    const auto gid = reader.theme("game");
    const auto elems = reader.text("elems", kMaxStakeLength);
    const auto freePlay = reader.integer("fs", 0, 1);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    // text() checked only the length and lets an empty "elems" through, so the form of the stake
    // is decided here.
    const auto stake = BonusStake::parse(*elems);
    if (!stake) {
        return Answer::fail("invalid_parameter:elems");
    }
    const auto play = bonuses.play(transaction, *idCode, *gid, *stake, *freePlay == 1, request.now);
    if (!play) {
        return Answer::fail(play.reason());
    }
    Answer answer = Answer::ok();
    answer.setString("code", "ok")
        .setString("uid", *idCode)
        .setString("lt", decimal(request.clientTime))
        .setInteger("result", play->box)
        .setInteger("free", play->freePlays)
        .setInteger("prize", play->prize);
    // Like the pending members of loadScatterAndBonus, "final" is absent rather than "0" when it
    // does not apply.
    if (play->final) {
        answer.setString("final", "1");
    }
    return answer;
}

}  // namespace server
