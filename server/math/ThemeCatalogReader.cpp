/*
 * Parses the theme file into a JSON tree, then checks and converts it section by section: the
 * global values, the paytable, the bonus ring and last the themes. Each reader returns an empty or
 * false result on the first fault, and its caller passes that straight up, so no partly read
 * catalog is ever returned. A single checker is shared by the readers and records the message.
 * Element numbers become symbol numbers when the reel strips are read.
 */
#include "server/math/ThemeCatalogReader.h"

#include <algorithm>
#include <set>

#include <rapidjson/document.h>

#include "protocol/Paylines.h"
#include "server/math/LineEvaluator.h"

namespace server {

namespace {

using rapidjson::Value;

// Three elements are the wild, the scatter and the bonus symbol, so four leaves one ordinary
// symbol.
constexpr int kMinElements = 4;
constexpr int kMaxElements = ThemeInfo::kMaxElements;
constexpr int kMinFeatureSpacing = 3;

// Collects the first failure with the path of the member it concerns.
class Checker {
public:
    // The caller's string is held by reference, so it must outlive the checker.
    explicit Checker(std::string& error) : error_(error) {}

    // The first message wins, which lets an outer reader report a general fault without hiding the
    // precise one found deeper down. The result is false throughout, so a bool reader can return
    // the call itself.
    bool fail(const std::string& where, const std::string& what) {
        if (error_.empty()) {
            error_ = where + ": " + what;
        }
        return false;
    }

    // The pointer refers into the parsed document and is valid only while that document lives. A
    // value that is not an object is rejected first, because looking up a member on it is not
    // allowed.
    const Value* member(const Value& object, const char* key, const std::string& where) {
        if (!object.IsObject()) {
            fail(where, "not an object");
            return nullptr;
        }
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd()) {
            fail(where, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        return &found->value;
    }

    // Both limits are inclusive. A number written with a fraction, such as 3.0, is not an integer
    // to the parser and fails.
    std::optional<int> integer(const Value& object, const char* key, const std::string& where,
                               int minimum, int maximum) {
        const Value* value = member(object, key, where);
        if (value == nullptr) {
            return std::nullopt;
        }
        if (!value->IsInt() || value->GetInt() < minimum || value->GetInt() > maximum) {
            fail(where + "." + key, "not an integer from " + std::to_string(minimum) + " to " +
                                        std::to_string(maximum));
            return std::nullopt;
        }
        return value->GetInt();
    }

    // A `size` of 0 accepts an array of whatever length, even an empty one, so callers that need
    // entries check that themselves.
    const Value* array(const Value& object, const char* key, const std::string& where,
                       std::size_t size) {
        const Value* value = member(object, key, where);
        if (value == nullptr) {
            return nullptr;
        }
        if (!value->IsArray() || (size != 0 && value->Size() != size)) {
            fail(where + "." + key,
                 size == 0 ? "not an array" : "not an array of " + std::to_string(size));
            return nullptr;
        }
        return value;
    }

private:
    std::string& error_;
};

// Expects the keys "3", "4" and "5". Indices 0 to 2 of `awards` are left as they were, which is 0
// for a new theme, so fewer than three symbols win nothing.
bool readAwards(Checker& check, const Value& theme, const char* key, const std::string& where,
                ThemeInfo::Awards& awards) {
    const Value* object = check.member(theme, key, where);
    if (object == nullptr) {
        return false;
    }
    for (int count = ThemeInfo::kFeatureMinimum; count <= ThemeInfo::kMaxFeatureSymbols; ++count) {
        const std::optional<int> award =
            check.integer(*object, std::to_string(count).c_str(), where + "." + key, 1, 1000);
        if (!award) {
            return false;
        }
        awards[static_cast<std::size_t>(count)] = *award;
    }
    return true;
}

// Needs `info.unlockLevel` to be set already, and `info.bets` to be empty, since each bet is
// compared with the one stored before it.
bool readBets(Checker& check, const Value& theme, const std::string& where, ThemeInfo& info) {
    const Value* bets = check.array(theme, "bets", where, 0);
    if (bets == nullptr) {
        return false;
    }
    if (bets->Size() < 2) {
        return check.fail(where + ".bets", "the client needs at least two bets");
    }
    // Asking for exactly as many levels as bets keeps the two lists parallel and makes the shared
    // index below valid for both.
    const Value* levels = check.array(theme, "betUnlockLevels", where, bets->Size());
    if (levels == nullptr) {
        return false;
    }
    for (rapidjson::SizeType index = 0; index < bets->Size(); ++index) {
        const Value& bet = (*bets)[index];
        const Value& level = (*levels)[index];
        // Bets must rise strictly: 0.1, 0.2, 0.2 fails at the third entry.
        if (!bet.IsNumber() || bet.GetDouble() <= 0 ||
            (!info.bets.empty() && bet.GetDouble() <= info.bets.back())) {
            return check.fail(where + ".bets", "not ascending positive numbers");
        }
        if (!level.IsInt() || level.GetInt() < info.unlockLevel) {
            return check.fail(where + ".betUnlockLevels", "a level below the theme's own");
        }
        info.bets.push_back(bet.GetDouble());
        info.betUnlockLevels.push_back(level.GetInt());
    }
    return true;
}

// True when no two cells holding `symbol` are closer than the window height round the strip.
bool isSpreadOut(const ThemeInfo::Strip& strip, int symbol) {
    const int length = static_cast<int>(strip.size());
    for (int position = 0; position < length; ++position) {
        // Looking forward only is enough, because each close pair is met from its earlier cell.
        // The remainder closes the ring: on a strip of 8, position 7 is compared with cells 0 and
        // 1.
        for (int distance = 1; distance < kMinFeatureSpacing; ++distance) {
            if (strip[static_cast<std::size_t>(position)] == symbol &&
                strip[static_cast<std::size_t>((position + distance) % length)] == symbol) {
                return false;
            }
        }
    }
    return true;
}

// Needs `info.elementCount` to be set already: it limits the element numbers and determines which
// symbols are the scatter and the bonus.
bool readReels(Checker& check, const Value& theme, const std::string& where, ThemeInfo& info) {
    const Value* reels = check.array(theme, "reels", where, ThemeInfo::kReels);
    if (reels == nullptr) {
        return false;
    }
    for (rapidjson::SizeType reel = 0; reel < reels->Size(); ++reel) {
        const std::string path = where + ".reels[" + std::to_string(reel) + "]";
        const Value& strip = (*reels)[reel];
        // The minimum length also keeps the spacing check meaningful, as on a strip of one or two
        // cells a cell would be compared with itself. It rules out empty strips too, which a stop
        // could not be drawn from.
        if (!strip.IsArray() || strip.Size() < kMinFeatureSpacing * 2) {
            return check.fail(path, "not an array of at least six elements");
        }
        ThemeInfo::Strip& symbols = info.reels[reel];
        for (const Value& element : strip.GetArray()) {
            if (!element.IsInt() || element.GetInt() < 1 || element.GetInt() > info.elementCount) {
                return check.fail(path, "an element number outside the theme");
            }
            // With 13 elements, element 13 becomes symbol 12, the bonus symbol.
            symbols.push_back(element.GetInt() - 1);
        }
        if (!isSpreadOut(symbols, info.scatter()) || !isSpreadOut(symbols, info.bonus())) {
            return check.fail(path, "scatters or bonus symbols closer than three cells");
        }
    }
    return true;
}

std::optional<ThemeInfo> readTheme(Checker& check, const Value& theme, const std::string& where) {
    ThemeInfo info;
    const std::optional<int> number =
        check.integer(theme, "theme", where, 1, ThemeCatalog::kMaxThemeNumber);
    const std::optional<int> unlockLevel = check.integer(theme, "unlockLevel", where, 0, 10000);
    const std::optional<int> elements =
        check.integer(theme, "elementCount", where, kMinElements, kMaxElements);
    const std::optional<int> maxLines =
        check.integer(theme, "maxLines", where, 1, protocol::Paylines::kCount);
    const Value* name = check.member(theme, "name", where);
    // The values are fetched first and tested together; the message is still that of the earliest
    // one to fail.
    if (!number || !unlockLevel || !elements || !maxLines || name == nullptr) {
        return std::nullopt;
    }
    if (!name->IsString()) {
        check.fail(where + ".name", "not a string");
        return std::nullopt;
    }
    // These are stored before the readers below run, because the bets are checked against the
    // unlock level and the reels against the element count.
    info.number = *number;
    info.name = name->GetString();
    info.unlockLevel = *unlockLevel;
    info.elementCount = *elements;
    info.maxLines = *maxLines;
    // Only the length of "elements" is checked; its contents are not used here. The chain stops at
    // the first reader that fails.
    if (check.array(theme, "elements", where, static_cast<std::size_t>(*elements)) == nullptr ||
        !readBets(check, theme, where, info) ||
        !readAwards(check, theme, "freeSpins", where, info.freeSpins) ||
        !readAwards(check, theme, "bonusChips", where, info.bonusChips) ||
        !readReels(check, theme, where, info)) {
        return std::nullopt;
    }
    return info;
}

std::optional<std::vector<ThemeInfo>> readThemes(Checker& check, const Value& root) {
    const Value* themes = check.array(root, "themes", "themes", 0);
    if (themes == nullptr) {
        return std::nullopt;
    }
    std::vector<ThemeInfo> result;
    std::set<int> numbers;
    for (rapidjson::SizeType index = 0; index < themes->Size(); ++index) {
        const std::string where = "themes[" + std::to_string(index) + "]";
        std::optional<ThemeInfo> theme = readTheme(check, (*themes)[index], where);
        if (!theme) {
            return std::nullopt;
        }
        // Lookup by number returns the first match, so a second theme with the same number could
        // never be found.
        if (!numbers.insert(theme->number).second) {
            check.fail(where, "a theme number used twice");
            return std::nullopt;
        }
        result.push_back(std::move(*theme));
    }
    if (result.empty()) {
        check.fail("themes", "empty");
        return std::nullopt;
    }
    return result;
}

// Rows must come in element order, because a row's position in the table is the only thing that
// ties it to its symbol.
std::optional<Paytable> readPaytable(Checker& check, const Value& root) {
    const Value* rows = check.array(root, "paytable", "paytable", 0);
    if (rows == nullptr) {
        return std::nullopt;
    }
    std::vector<Paytable::Row> table;
    for (rapidjson::SizeType index = 0; index < rows->Size(); ++index) {
        const std::string where = "paytable[" + std::to_string(index) + "]";
        const int element = static_cast<int>(index) + 1;
        // Equal limits demand one exact value: the row at index 0 must say element 1.
        if (check.integer((*rows)[index], "element", where, element, element) == std::nullopt) {
            return std::nullopt;
        }
        const Value* pays = check.member((*rows)[index], "pays", where);
        if (pays == nullptr) {
            return std::nullopt;
        }
        // Starts at zero, so counts that are not read below pay nothing.
        Paytable::Row row{};
        // `element` is the symbol number plus one, so "greater than" here means the symbol is the
        // first two-of-a-kind symbol or a later one.
        const int lowest = element > LineEvaluator::kFirstTwoOfAKindSymbol ? 2 : 3;
        for (int count = lowest; count <= 5; ++count) {
            const std::optional<int> pay =
                check.integer(*pays, std::to_string(count).c_str(), where + ".pays", 1, 10000);
            if (!pay) {
                return std::nullopt;
            }
            row[static_cast<std::size_t>(count)] = *pay;
        }
        // A pay for two is refused rather than ignored, so the file cannot promise a win that the
        // table would not hold.
        if (lowest == 3 && pays->HasMember("2")) {
            check.fail(where + ".pays", "2 of a kind pays only from element 7 on");
            return std::nullopt;
        }
        table.push_back(row);
    }
    // 13 - 3 = 10 rows, one for each ordinary symbol of the largest theme. The table is shared by
    // the themes, so smaller ones need the same full set.
    if (static_cast<int>(table.size()) != kMaxElements - 3) {
        check.fail("paytable", "not one row per element 1 to 10");
        return std::nullopt;
    }
    return Paytable(std::move(table));
}

// A box with item 0 awards free plays; a box with another item number carries the multiplier for
// that item.
std::optional<BonusRing> readBonusRing(Checker& check, const Value& bonus) {
    const Value* boxes = check.array(bonus, "boxes", "bonusGame", BonusRing::kBoxes);
    if (boxes == nullptr) {
        return std::nullopt;
    }
    std::array<BonusBox, BonusRing::kBoxes> ring{};
    for (rapidjson::SizeType index = 0; index < boxes->Size(); ++index) {
        const std::string where = "bonusGame.boxes[" + std::to_string(index) + "]";
        const Value& box = (*boxes)[index];
        const Value* content = check.member(box, "content", where);
        const int number = static_cast<int>(index);
        if (check.integer(box, "box", where, number, number) == std::nullopt) {
            return std::nullopt;
        }
        const std::optional<int> item = check.integer(box, "item", where, 0, BonusStake::kItems);
        const std::optional<int> weight = check.integer(box, "weight", where, 1, 1000000);
        // When one of the checks above has failed, its message stands; this one is recorded only
        // for content that is present but not text.
        if (content == nullptr || !item || !weight || !content->IsString()) {
            check.fail(where, "needs a content text, an item and a weight");
            return std::nullopt;
        }
        BonusBox& entry = ring[index];
        entry.content = content->GetString();
        entry.item = *item;
        entry.weight = *weight;
        // Only the member that fits the kind of box is read, and the other field keeps its
        // default.
        const char* key = *item == 0 ? "freePlays" : "multiplier";
        const std::optional<int> value = check.integer(box, key, where, 1, 1000);
        if (!value) {
            return std::nullopt;
        }
        (*item == 0 ? entry.freePlays : entry.multiplier) = *value;
    }
    // The ring is built before the last two checks because they use its own calculations.
    BonusRing result(ring);
    for (int item = 2; item <= BonusStake::kItems; ++item) {
        // Equal returns are what allow a single return per chip to stand for the whole bonus game,
        // however the chips are placed. Comparing each item with item 1 covers all pairs.
        if (result.weightedReturn(item) != result.weightedReturn(1)) {
            check.fail("bonusGame.boxes",
                       "item " + std::to_string(item) + " returns another amount than item 1");
            return std::nullopt;
        }
    }
    // If a play earns f further plays on average, the expected total is 1 + f + f * f and so on,
    // which is finite only below 1. For f = 0.25 it is 1 / 0.75, about 1.33 plays.
    if (result.expectedFreePlays() >= 1) {
        check.fail("bonusGame.boxes", "free plays would never end");
        return std::nullopt;
    }
    return result;
}

}  // namespace

std::optional<ThemeCatalog> ThemeCatalogReader::read(std::string_view json, std::string& error) {
    // Needed because the checker writes only into an empty string: text left from an earlier call
    // would hide the new reason.
    error.clear();
    Checker check(error);
    rapidjson::Document root;
    // The length is passed because a string view need not end in a null character.
    root.Parse(json.data(), json.size());
    if (root.HasParseError()) {
        check.fail("theme file", "not JSON (offset " + std::to_string(root.GetErrorOffset()) + ")");
        return std::nullopt;
    }
    const std::optional<int> bigWin = check.integer(root, "bigWinMultiple", "root", 1, 10000);
    const Value* bonus = check.member(root, "bonusGame", "root");
    if (!bigWin || bonus == nullptr) {
        return std::nullopt;
    }
    const Value* chipValue = check.member(*bonus, "chipValueInTotalBets", "bonusGame");
    // A missing member has already been reported by this point, so the message below takes effect
    // only for a wrong type or a value that is not positive.
    if (chipValue == nullptr || !chipValue->IsNumber() || chipValue->GetDouble() <= 0) {
        check.fail("bonusGame.chipValueInTotalBets", "not a positive number");
        return std::nullopt;
    }
    std::optional<Paytable> paytable = readPaytable(check, root);
    // Each stage runs only if the one before succeeded. A filled `themes` therefore proves that
    // the paytable and the ring are filled too, and the final line relies on that when it
    // dereferences all three.
    std::optional<BonusRing> ring = paytable ? readBonusRing(check, *bonus) : std::nullopt;
    std::optional<std::vector<ThemeInfo>> themes = ring ? readThemes(check, root) : std::nullopt;
    if (!themes) {
        return std::nullopt;
    }
    return ThemeCatalog(std::move(*themes), std::move(*paytable), std::move(*ring), *bigWin,
                        chipValue->GetDouble());
}

}  // namespace server
