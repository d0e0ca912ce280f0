/*
 * Creates a batch of gift codes in one store write and prints them after it has committed. Parsing
 * enforces ranges and which options may be combined; run then checks what needs more than that,
 * the coin amount and the length of a chosen code. RedeemService creates each code and may refuse
 * it, which ends the batch.
 */
#include "server/admin/CreateCodeCommand.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "server/admin/AdminContext.h"
#include "server/admin/AdminFormat.h"
#include "server/base/Clock.h"
#include "server/base/Coins.h"
#include "server/services/economy/RedeemService.h"
#include "server/store/Store.h"

namespace server {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

}  // namespace

CLI::App* CreateCodeCommand::define(CLI::App& admin) {
    CLI::App* command = admin.add_subcommand("create-code", "Create gift codes");
    command->add_option("--coins", coins_, "Coins each use pays, up to six decimals")->required();
    command->add_option("--uses", uses_, "Players who may use each code (1: single use)")
        ->check(CLI::Range(1, RedeemService::kMostUses))
        ->capture_default_str();
    auto* inDays = command
                       ->add_option("--expires-in-days", expiresInDays_,
                                    "Days until the codes expire (default: never)")
                       ->check(CLI::Range(1, 3'650));
    // The two ways to give an expiry exclude each other, so run never has to choose between two
    // given values.
    command->add_option("--expires-at", expiresAt_, "Unix time at which the codes expire")
        ->check(CLI::PositiveNumber)
        ->excludes(inDays);
    auto* code = command->add_option("--code", code_, "The code itself (default: random)");
    command->add_flag("--force", force_, "Accept a chosen code shorter than 10 characters")
        ->needs(code);
    // Excluding --code keeps the count at 1 for a chosen code, which could not be stored several
    // times over.
    command->add_option("--count", count_, "How many random codes")
        ->check(CLI::Range(1, kMostCodesAtOnce))
        ->excludes(code)
        ->capture_default_str();
    return command;
}

int CreateCodeCommand::run(AdminContext& context) {
    const auto coins = Coins::parse(coins_);
    if (!coins || *coins <= 0) {
        context.err << "--coins expects a positive amount such as 5000 or 12.5\n";
        return 1;
    }
    // Length is judged on the canonical form rather than on the text as typed. A code without a
    // canonical form passes this check and is left to RedeemService::create.
    const auto chosen = RedeemService::canonicalCode(code_);
    if (!code_.empty() && !force_ && chosen && chosen->size() < kShortestUnforcedCode) {
        context.err << "refused: short_code (a code shorter than " << kShortestUnforcedCode
                    << " characters can be guessed; --force stores it anyway)\n";
        return 1;
    }
    const std::int64_t now = context.clock.now();
    // With now at 1,000,000 and 2 days this gives 1,172,800. When neither option is given,
    // expiresAt_ is still 0, which is printed as "never".
    const std::int64_t expiresAt =
        expiresInDays_ > 0 ? now + expiresInDays_ * kSecondsPerDay : expiresAt_;
    std::vector<RedeemCode> created;
    std::string refusal;
    const bool committed = context.store.write([&](Transaction& transaction) {
        // Starting empty keeps results of an earlier attempt out of the output should the callback
        // be run again.
        created.clear();
        refusal.clear();
        for (int index = 0; index < count_; ++index) {
            auto code =
                RedeemService::create(transaction, {code_, *coins, uses_, 0, expiresAt}, now);
            if (!code) {
                refusal = code.reason();
                return false;
            }
            created.push_back(std::move(*code));
        }
        return true;
    });
    if (!committed) {
        // An empty refusal means that no code was turned down, so the write itself failed.
        context.err << "refused: " << (refusal.empty() ? "store_failed" : refusal) << '\n';
        return 1;
    }
    for (const RedeemCode& code : created) {
        context.out << code.code << " coins=" << AdminFormat::coins(code.coins)
                    << " uses=" << code.maxUses << " expires=" << AdminFormat::time(code.expiresAt)
                    << '\n';
    }
    return 0;
}

}  // namespace server
