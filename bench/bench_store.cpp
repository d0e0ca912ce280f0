// Spin-shaped write transactions straight on the store, without HTTP: load the player, take the
// bet, pay the prize (two ledger rows), record the answer. One player per thread, as concurrent
// players are. SQLite in a temporary folder by default; with SLOTS_POSTGRESQL_URL set (by
// scripts/with-postgres) on that PostgreSQL server.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "server/base/Logger.h"
#include "server/store/RequestReplyRepository.h"
#include "server/store/StoreFactory.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace {

// Must be at least the largest thread count registered below, since each thread index picks a
// player prepared here.
constexpr int kMaxThreads = 256;

class StoreBench {
public:
    StoreBench() {
        const char* url = std::getenv("SLOTS_POSTGRESQL_URL");
        std::string location;
        // An empty variable counts as unset and selects SQLite.
        if (url && *url) {
            location = url;
        } else {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "slots-bench-XXXXXX").string();
            // folder_ is set only for SQLite; the destructor takes an empty path to mean that
            // there is nothing to delete.
            folder_ = mkdtemp(pattern.data());
            location = "sqlite:" + (folder_ / "players.db").string();
        }
        std::string error;
        store_ = server::StoreFactory::open(location, 64, server::Logger::silent(), error);
        // players_ stays empty here, so callers must check store() before they ask for a player().
        if (!store_) {
            return;
        }
        store_->write([this](server::Transaction& transaction) {
            // Makes the body repeatable: running it again would otherwise append a second set of
            // ids.
            players_.clear();
            for (int index = 0; index < kMaxThreads; ++index) {
                const std::string code = "BENCH" + std::to_string(index);
                // A PostgreSQL database can still hold the players of an earlier run, which are
                // then reused and only topped up.
                auto id = server::PlayerRepository::findByIdCode(transaction, code);
                if (!id) {
                    id = server::PlayerRepository::create(transaction, code,
                                                          server::Passport{0, code, "", "", 2}, 1);
                }
                players_.push_back(id.value_or(0));
                // A spin below costs 1000 and pays 700, a net loss of 300, so this amount lasts
                // for over three billion spins per player.
                server::Ledger::changeCoins(transaction, players_.back(), 1'000'000'000'000,
                                            "bench", "", 1);
            }
            return true;
        });
    }
    // The store has to be closed before the folder holding its database file is removed.
    ~StoreBench() {
        store_.reset();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    server::Store* store() { return store_.get(); }
    std::int64_t player(int thread) const { return players_[static_cast<std::size_t>(thread)]; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<server::Store> store_;
    std::vector<std::int64_t> players_;
};

// The static is built once even when many threads arrive together: the others wait until the
// constructor has finished.
StoreBench& bench() {
    static StoreBench instance;
    return instance;
}

// Request keys stay unique across the repeated runs Google Benchmark makes of one function.
std::atomic<std::int64_t> nextKey{0};

// Each iteration is one transaction under a new key, and all threads share the one store.
void BM_SpinTransaction(benchmark::State& state) {
    server::Store* store = bench().store();
    if (!store) {
        state.SkipWithError("the store did not open");
        return;
    }
    const std::int64_t player = bench().player(state.thread_index());
    std::int64_t failures = 0;
    for (auto _ : state) {
        // fetch_add hands every caller a different number, so threads running at once never share
        // a key.
        const std::string key = "bench-" + std::to_string(nextKey.fetch_add(1));
        // The chain stops at the first step that fails and returns false, so no later step runs.
        // The comma expression discards what record() yields and makes the last operand true.
        const bool done = store->write([&](server::Transaction& transaction) {
            const auto record = server::PlayerRepository::load(transaction, player);
            return record &&
                   server::Ledger::changeCoins(transaction, player, -1000, "spin_bet", key, 2) &&
                   server::Ledger::changeCoins(transaction, player, 700, "spin_prize", key, 2) &&
                   (server::RequestReplyRepository::record(transaction, key, "spin", "{}", 2),
                    true);
        });
        failures += done ? 0 : 1;
    }
    // Google Benchmark adds up such a counter over the threads, so each thread reports just its
    // own failures.
    state.counters["failures"] = static_cast<double>(failures);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpinTransaction)->Threads(1)->Threads(64)->Threads(256)->UseRealTime()->MinTime(2.0);

}  // namespace
