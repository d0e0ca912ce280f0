/*
 * Starts or ends a tournament round on an operator's request. define() builds two nested
 * subcommands and keeps pointers to them, and run() later asks which one was parsed, so define()
 * must come first. Both paths take the current time and pass a callback to changeRounds, which
 * checks the theme, runs the callback in a write transaction and prints the resulting round or the
 * refusal.
 */
#include "server/admin/TournamentCommand.h"

#include <CLI/CLI.hpp>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/base/Clock.h"
#include "server/base/Coins.h"
#include "server/math/ThemeCatalog.h"
#include "server/services/social/TournamentRounds.h"
#include "server/store/Store.h"

namespace server {
namespace {

// Runs `change` on the theme's rounds in one transaction and reports the round it returns.
template <typename Change>
int changeRounds(AdminContext& context, int themeNumber, const char* done, const Change& change) {
    const ThemeInfo* theme = ThemeCatalog::builtIn().find(themeNumber);
    if (!theme) {
        context.err << "there is no theme " << themeNumber << '\n';
        return 1;
    }
    // Stays empty if the store never gets as far as running the callback, which keeps that case
    // apart from a refusal by the round rules.
    std::optional<Outcome<TournamentRound>> outcome;
    const bool written = context.store.write([&](Transaction& transaction) {
        outcome = change(transaction, *theme);
        return static_cast<bool>(*outcome);
    });
    // The refusal is tested before the write result because a refused change also makes the write
    // return false, and its own reason tells the operator more.
    if (outcome && !*outcome) {
        context.err << "refused: " << outcome->reason() << '\n';
        return 1;
    }
    if (!written) {
        context.err << "the database refused the change\n";
        return 1;
    }
    // Past both checks the outcome is present and successful, so the double dereference is valid.
    const TournamentRound& round = **outcome;
    context.out << "round #" << round.id << " of theme " << themeNumber << ' ' << done << ": "
                << AdminFormat::time(round.startsAt) << " to " << AdminFormat::time(round.endsAt)
                << '\n';
    return 0;
}

}  // namespace

CLI::App* TournamentCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("tournament", "Run or end a tournament round");
    // Exactly one of start and end must be given, so run() can treat "not start" as end.
    command->require_subcommand(1);
    start_ = command->add_subcommand("start", "Start a round of a theme now");
    start_->add_option("--theme", theme_, "Theme number")->required();
    // The upper bound is one week: 7 * 24 * 60 = 10080 minutes.
    start_->add_option("--minutes", minutes_, "Length of the round")
        ->check(CLI::Range(1, 7 * 24 * 60))
        ->capture_default_str();
    start_->add_option("--seed", seed_, "Coins in the pool before any bet (default: the theme's)");
    end_ = command->add_subcommand("end", "End the running round of a theme now and pay it");
    end_->add_option("--theme", theme_, "Theme number")->required();
    return command;
}

int TournamentCommand::run(AdminContext& context) {
    return start_->parsed() ? start(context) : end(context);
}

int TournamentCommand::start(AdminContext& context) const {
    std::optional<std::int64_t> seed;
    // An absent --seed leaves seed empty, which is distinct from an explicit amount; text that
    // does not parse as coins stops the command before any transaction opens.
    if (!seed_.empty()) {
        seed = Coins::parse(seed_);
        if (!seed) {
            context.err << "--seed expects coins such as 50000 or 12.5\n";
            return 1;
        }
    }
    const std::int64_t now = context.clock.now();
    // The service takes seconds, so the default 50 minutes becomes 3000.
    const std::int64_t seconds = static_cast<std::int64_t>(minutes_) * 60;
    return changeRounds(context, theme_, "started",
                        [&](Transaction& transaction, const ThemeInfo& theme) {
                            return TournamentRounds::start(transaction, theme, seconds, seed, now);
                        });
}

int TournamentCommand::end(AdminContext& context) const {
    const std::int64_t now = context.clock.now();
    return changeRounds(context, theme_, "ended",
                        [&](Transaction& transaction, const ThemeInfo& theme) {
                            return TournamentRounds::end(transaction, theme, now);
                        });
}

}  // namespace server
