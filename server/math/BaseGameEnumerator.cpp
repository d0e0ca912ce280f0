/*
 * Computes exact base game statistics by visiting every combination of reel stops instead of
 * sampling. Worker threads take stops of the first reel from a shared counter, and
 * Enumeration::run covers the other four reels for each. To avoid evaluating every line in every
 * window, run sums the pays over the first three reels for all symbol pairs on the last two,
 * narrows these sums by the fourth reel's stop and then needs three lookups per stop of the fifth.
 * A second, independent method sums a single line's pay from symbol counts alone.
 */
#include "server/math/BaseGameEnumerator.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "protocol/Paylines.h"

namespace server {

namespace {

using Strip = ThemeInfo::Strip;

constexpr int kPrefixReels = 3;
// Three rows on reel 3 times three rows on reel 4.
constexpr int kSuffixes = 9;

// The rows that a line crosses on reels 0 to 2.
struct Prefix {
    std::array<int, kPrefixReels> rows{};
};

// Lines in play with the same rows on reels 3 and 4 form a suffix; suffixes whose lines share
// the same set of reel 0-2 rows share one sum table.
struct LineGroups {
    std::vector<std::vector<Prefix>> prefixesOfGroup;
    // Per suffix (row 3 * 3 + row 4): its group, or -1 when no line in play has it.
    std::array<int, kSuffixes> groupOfSuffix{};
};

// Packs rows as base-3 digits. A line with rows 0, 1, 2, 1, 0 has suffix 1 * 3 + 0 = 3 and prefix
// (0 * 3 + 1) * 3 + 2 = 5, which unpacks below to 5 / 9 = 0, 5 / 3 % 3 = 1 and 5 % 3 = 2.
LineGroups groupLines(int lineCount) {
    std::array<std::vector<int>, kSuffixes> prefixesOfSuffix;
    for (int line = 0; line < lineCount; ++line) {
        const protocol::Paylines::Rows& rows = protocol::Paylines::rows(line);
        prefixesOfSuffix[static_cast<std::size_t>(rows[3] * 3 + rows[4])].push_back(
            (rows[0] * 3 + rows[1]) * 3 + rows[2]);
    }
    LineGroups groups;
    std::map<std::vector<int>, int> groupOfSet;
    for (std::size_t suffix = 0; suffix < kSuffixes; ++suffix) {
        std::vector<int>& set = prefixesOfSuffix[suffix];
        if (set.empty()) {
            groups.groupOfSuffix[suffix] = -1;
            continue;
        }
        // Sorting makes suffixes with the same prefixes compare equal as map keys, whatever the
        // order of their lines.
        std::sort(set.begin(), set.end());
        // The proposed number is the next free index of prefixesOfGroup. If the set is already
        // known, emplace keeps the older number, and the suffix joins that group.
        const auto [found, inserted] =
            groupOfSet.emplace(set, static_cast<int>(groups.prefixesOfGroup.size()));
        if (inserted) {
            std::vector<Prefix> prefixes;
            for (const int prefix : set) {
                prefixes.push_back({{prefix / 9, prefix / 3 % 3, prefix % 3}});
            }
            groups.prefixesOfGroup.push_back(std::move(prefixes));
        }
        groups.groupOfSuffix[suffix] = found->second;
    }
    return groups;
}

// The three symbols a stop shows, and whether they hold a scatter or a bonus symbol.
struct Column {
    std::array<int, 3> symbols{};
    int scatters = 0;
    int bonusSymbols = 0;
};

// Element i is the window at stop i. The strip is a ring: with 30 symbols, stop 29 shows positions
// 29, 0 and 1.
std::vector<Column> columnsOf(const Strip& strip, const ThemeInfo& theme) {
    std::vector<Column> columns(strip.size());
    for (std::size_t stop = 0; stop < strip.size(); ++stop) {
        for (std::size_t row = 0; row < 3; ++row) {
            const int symbol = strip[(stop + row) % strip.size()];
            columns[stop].symbols[row] = symbol;
            columns[stop].scatters += symbol == theme.scatter() ? 1 : 0;
            columns[stop].bonusSymbols += symbol == theme.bonus() ? 1 : 0;
        }
    }
    return columns;
}

// Holds the tables that all workers read. After construction nothing in it changes and run is
// const, with its working buffers local to the call, so threads share one object without a lock.
class Enumeration {
public:
    Enumeration(const SlotMachine& machine, int lineCount)
        : machine_(machine),
          elements_(machine.theme().elementCount),
          lineCount_(lineCount),
          bigWinThreshold_(machine.bigWinThreshold(lineCount)),
          groups_(groupLines(lineCount)) {
        for (std::size_t reel = 0; reel < ThemeInfo::kReels; ++reel) {
            columns_[reel] = columnsOf(machine.theme().reels[reel], machine.theme());
        }
    }

    // Every combination whose first reel stops at `stop0`.
    BaseGameStatistics run(std::size_t stop0) const {
        BaseGameStatistics statistics;
        statistics.lineCount = lineCount_;
        const std::size_t pairs = static_cast<std::size_t>(elements_ * elements_);
        // Allocated once per call and refilled for each pair of columns, which keeps allocation
        // out of the inner loops.
        std::vector<std::vector<int>> groupSums(groups_.prefixesOfGroup.size(),
                                                std::vector<int>(pairs));
        for (const Column& column1 : columns_[1]) {
            for (const Column& column2 : columns_[2]) {
                const std::array<const Column*, 3> prefix = {&columns_[0][stop0], &column1,
                                                             &column2};
                fillGroupSums(prefix, groupSums);
                // Scatters and bonus symbols count anywhere in the window, so they are added per
                // column, apart from the lines.
                const int scatters = prefix[0]->scatters + column1.scatters + column2.scatters;
                const int bonusSymbols =
                    prefix[0]->bonusSymbols + column1.bonusSymbols + column2.bonusSymbols;
                addSuffixes(groupSums, scatters, bonusSymbols, statistics);
            }
        }
        return statistics;
    }

    std::size_t firstReelStops() const { return columns_[0].size(); }

private:
    // Per group, the summed pay of its prefixes for every pair of symbols on reels 3 and 4.
    void fillGroupSums(const std::array<const Column*, 3>& prefix,
                       std::vector<std::vector<int>>& groupSums) const {
        const int pairs = elements_ * elements_;
        for (std::size_t group = 0; group < groupSums.size(); ++group) {
            std::vector<int>& sums = groupSums[group];
            std::fill(sums.begin(), sums.end(), 0);
            for (const Prefix& rows : groups_.prefixesOfGroup[group]) {
                // The key reads the symbols as digits in base elements_, and multiplying by pairs
                // leaves room for two more. With 10 elements, symbols 1, 2, 3 give key 123 and
                // base 12300, and pair 45 then addresses the pay of 1, 2, 3, 4, 5.
                const int key =
                    (prefix[0]->symbols[static_cast<std::size_t>(rows.rows[0])] * elements_ +
                     prefix[1]->symbols[static_cast<std::size_t>(rows.rows[1])]) *
                        elements_ +
                    prefix[2]->symbols[static_cast<std::size_t>(rows.rows[2])];
                const int base = key * pairs;
                for (int pair = 0; pair < pairs; ++pair) {
                    sums[static_cast<std::size_t>(pair)] += machine_.evaluator().payAt(base + pair);
                }
            }
        }
    }

    // For each stop of reel 3, folds the group sums into byFourthRow, indexed by row times
    // elements plus the symbol on reel 4. That table already holds the pay of the lines ending in
    // each row, so a stop of reel 4 costs three lookups however many lines are in play.
    void addSuffixes(const std::vector<std::vector<int>>& groupSums, int scatters, int bonusSymbols,
                     BaseGameStatistics& statistics) const {
        const std::size_t elements = static_cast<std::size_t>(elements_);
        std::vector<int> byFourthRow(3 * elements);
        for (const Column& column3 : columns_[3]) {
            std::fill(byFourthRow.begin(), byFourthRow.end(), 0);
            for (std::size_t suffix = 0; suffix < kSuffixes; ++suffix) {
                const int group = groups_.groupOfSuffix[suffix];
                // No line in play ends this way, so the suffix adds nothing, and -1 must not be
                // used as an index.
                if (group < 0) {
                    continue;
                }
                const std::vector<int>& sums = groupSums[static_cast<std::size_t>(group)];
                // Suffix 7 means row 7 / 3 = 2 on reel 3 and row 7 % 3 = 1 on reel 4. The symbol
                // on reel 3 picks a block of sums, one for each symbol that reel 4 may show.
                const std::size_t base =
                    static_cast<std::size_t>(column3.symbols[suffix / 3]) * elements;
                int* target = &byFourthRow[suffix % 3 * elements];
                for (std::size_t symbol = 0; symbol < elements; ++symbol) {
                    target[symbol] += sums[base + symbol];
                }
            }
            for (const Column& column4 : columns_[4]) {
                const int pay =
                    byFourthRow[static_cast<std::size_t>(column4.symbols[0])] +
                    byFourthRow[elements + static_cast<std::size_t>(column4.symbols[1])] +
                    byFourthRow[2 * elements + static_cast<std::size_t>(column4.symbols[2])];
                const int windowScatters = scatters + column3.scatters + column4.scatters;
                const int windowBonus = bonusSymbols + column3.bonusSymbols + column4.bonusSymbols;
                addWindow(pay, windowScatters, windowBonus, statistics);
            }
        }
    }

    // Counts one window. A hit is a line win or a feature, and a window with both still counts
    // once, because the whole "or" is the condition of the conditional operator.
    void addWindow(int pay, int scatters, int bonusSymbols, BaseGameStatistics& statistics) const {
        const auto payValue = static_cast<std::uint64_t>(pay);
        ++statistics.combinations;
        statistics.totalPay += payValue;
        // The square is taken in 64 bits, where the square of any int fits, and only then
        // converted.
        statistics.sumOfSquaredPays += static_cast<long double>(payValue * payValue);
        statistics.lineWins += pay > 0 ? 1 : 0;
        const bool feature =
            scatters >= ThemeInfo::kFeatureMinimum || bonusSymbols >= ThemeInfo::kFeatureMinimum;
        statistics.hits += pay > 0 || feature ? 1 : 0;
        statistics.bigWins += pay >= bigWinThreshold_ ? 1 : 0;
        // Five or more count as five, as the awards do.
        ++statistics.byScatters[std::min<std::size_t>(static_cast<std::size_t>(scatters),
                                                      ThemeInfo::kMaxFeatureSymbols)];
        ++statistics.byBonusSymbols[std::min<std::size_t>(static_cast<std::size_t>(bonusSymbols),
                                                          ThemeInfo::kMaxFeatureSymbols)];
    }

    // Kept by reference, so the machine has to outlive this object.
    const SlotMachine& machine_;
    int elements_;
    int lineCount_;
    int bigWinThreshold_;
    LineGroups groups_;
    std::array<std::vector<Column>, ThemeInfo::kReels> columns_;
};

}  // namespace

// Brings the line count into the range from 1 to kCount. A thread count of zero or less means one
// worker per hardware thread, and at least one, because hardware_concurrency may return 0.
BaseGameStatistics BaseGameEnumerator::enumerate(const SlotMachine& machine, int lineCount,
                                                 int threads) {
    const Enumeration enumeration(machine, std::clamp(lineCount, 1, protocol::Paylines::kCount));
    const int workers =
        threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    BaseGameStatistics total;
    total.lineCount = std::clamp(lineCount, 1, protocol::Paylines::kCount);
    // Each fetch-and-increment hands a stop to exactly one worker, so no combination is counted
    // twice or left out, and faster workers simply take more stops.
    std::atomic<std::size_t> nextStop{0};
    std::mutex totalMutex;
    // Each worker gathers its own partial result and takes the lock once at its end, so the mutex
    // is not contended while counting.
    const auto work = [&] {
        BaseGameStatistics partial;
        for (std::size_t stop = nextStop++; stop < enumeration.firstReelStops();
             stop = nextStop++) {
            partial.add(enumeration.run(stop));
        }
        const std::lock_guard<std::mutex> lock(totalMutex);
        total.add(partial);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 workers mean 3 pool threads.
    for (int worker = 1; worker < workers; ++worker) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        // The threads use locals of this function by reference, so all must have ended before
        // total is read and the function returns.
        thread.join();
    }
    return total;
}

// Sums one line's pay over all stop combinations without visiting them. Whatever row a line
// crosses, each strip position appears there at exactly one stop, so the sum is the same for every
// line, and the pays of all windows with n lines add up to n times it. This gives a check on
// enumerate.
std::uint64_t BaseGameEnumerator::linePayOverAllStops(const SlotMachine& machine) {
    const ThemeInfo& theme = machine.theme();
    const int elements = theme.elementCount;
    std::array<std::vector<std::uint64_t>, ThemeInfo::kReels> counts;
    for (std::size_t reel = 0; reel < ThemeInfo::kReels; ++reel) {
        counts[reel].assign(static_cast<std::size_t>(elements), 0);
        for (const int symbol : theme.reels[reel]) {
            ++counts[reel][static_cast<std::size_t>(symbol)];
        }
    }
    std::uint64_t sum = 0;
    LineEvaluator::Symbols symbols{};
    // Walks all symbol tuples as the digits of a base-`elements` counter, reel 0 the highest,
    // so that the counter's value is the tuple's key in the pay table.
    const int keys = elements * elements * elements * elements * elements;
    for (int key = 0; key < keys; ++key) {
        std::uint64_t weight = 1;
        for (std::size_t reel = 0; reel < ThemeInfo::kReels; ++reel) {
            // The weight is the number of stop combinations that show this tuple: counts of 2, 1,
            // 3, 1 and 2 give 12. A symbol missing from its reel makes it 0.
            weight *= counts[reel][static_cast<std::size_t>(symbols[reel])];
        }
        sum += weight * static_cast<std::uint64_t>(machine.evaluator().payAt(key));
        // Adds one with carry from the last reel: with 10 elements, 0, 0, 0, 0, 9 becomes 0, 0, 0,
        // 1, 0. This has to keep step with key, or weights and pays would belong to different
        // tuples.
        for (int reel = ThemeInfo::kReels - 1; reel >= 0; --reel) {
            int& digit = symbols[static_cast<std::size_t>(reel)];
            if (++digit < elements) {
                break;
            }
            digit = 0;
        }
    }
    return sum;
}

}  // namespace server
