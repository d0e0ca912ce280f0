// The spin on the server: one spin transaction on a fresh SQLite file (the service and the
// store, no HTTP), and whole spins over HTTP from one keep-alive client (seal, transport,
// dispatch, replay check, transaction, answer, open). slots-load measures many clients at once.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <httplib.h>
#include <rapidjson/document.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "protocol/MessageCodec.h"
#include "server/app/GameServer.h"
#include "server/base/Coins.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "server/math/GameMath.h"
#include "server/services/DeviceRandomSource.h"
#include "server/services/play/SpinService.h"
#include "server/services/session/SessionService.h"
#include "server/store/sqlite/SqliteStore.h"

namespace {

constexpr std::string_view kPass = "Bench-Pass-For-Srvr";
constexpr std::int64_t kStartTime = 1'800'000'000;

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slots-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    std::string database() const { return (path_ / "players.db").string(); }

private:
    std::filesystem::path path_;
};

// One store shared by the benchmark's threads, each spinning for a player of its own.
class SpinStore {
public:
    SpinStore() {
        std::string error;
        store_ = server::SqliteStore::open(folder_.database(), 1, server::Logger::silent(), error);
    }
    server::SqliteStore* store() { return store_.get(); }
    std::string signIn(int thread) {
        std::string idCode;
        store_->write([&](server::Transaction& transaction) {
            auto login = server::SessionService::login(
                transaction, server::Passport{0, "bench-" + std::to_string(thread), "", "", 2},
                kStartTime);
            idCode = login ? login->idCode : "";
            return login.operator bool();
        });
        return idCode;
    }

private:
    TemporaryFolder folder_;
    std::unique_ptr<server::SqliteStore> store_;
};

SpinStore* spinStore = nullptr;

// Spin transactions from the benchmark's threads at once: with more than one, the store
// commits those that queue up together.
void BM_SpinTransaction(benchmark::State& state) {
    if (state.thread_index() == 0) {
        spinStore = new SpinStore();
    }
    // The other threads wait for the store at the first iteration's barrier.
    std::string idCode;
    const server::SpinService spins(server::GameMath::builtIn(),
                                    server::DeviceRandomSource::instance());
    for (auto _ : state) {
        if (idCode.empty()) {
            idCode = spinStore->signIn(state.thread_index());
        }
        // 0.1 coin on 50 lines: the starting coins last for every iteration.
        const server::SpinRequest request{idCode, 1, 50, server::Coins::parse("0.1").value(),
                                          false};
        bool played = false;
        spinStore->store()->write([&](server::Transaction& transaction) {
            auto result = spins.spin(transaction, request, kStartTime);
            // Free spins won come first; this loop only measures paid spins.
            if (!result && result.reason() == std::string_view("free_spins_pending")) {
                transaction.execute("DELETE FROM free_spins");
                result = spins.spin(transaction, request, kStartTime);
            }
            played = result && result->refusal == server::SpinResult::Refusal::None;
            return played;
        });
        if (!played) {
            state.SkipWithError("the spin was refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        delete spinStore;
        spinStore = nullptr;
    }
}
BENCHMARK(BM_SpinTransaction)->UseRealTime()->Threads(1)->Threads(16);

void BM_SpinOverHttp(benchmark::State& state) {
    TemporaryFolder folder;
    server::ManualClock clock(kStartTime);
    server::GameServerSettings settings;
    settings.database = "sqlite:" + folder.database();
    settings.port = 0;
    settings.cipherPass = std::string(kPass);
    settings.workerThreads = 4;
    server::GameServer server(settings, clock, server::Logger::silent());
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const protocol::MessageCodec codec(kPass);
    httplib::Client client("127.0.0.1", server.port());
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    const auto post = [&](const std::string& endpoint, const protocol::ParameterMap& parameters) {
        const std::string body =
            protocol::MessageCodec::requestBody(codec.sealParameters(parameters), clock.now());
        auto result = client.Post("/slots/" + endpoint + ".do", body, "text/plain");
        return result ? codec.openAnswer(result->body) : std::nullopt;
    };
    const auto login = post("login", {{"pt", "0"},
                                      {"pa", "bench-device"},
                                      {"pn", ""},
                                      {"pi", ""},
                                      {"pf", "2"},
                                      {"lt", std::to_string(kStartTime)}});
    if (!login) {
        state.SkipWithError("login failed");
        return;
    }
    const std::size_t at = login->find("\"uid\":\"") + 7;
    const std::string uid = login->substr(at, login->find('"', at) - at);
    std::int64_t count = 0;
    int freeSpins = 0;
    for (auto _ : state) {
        // Lines and "lt" change with every spin, so that none repeats an earlier request.
        const std::int64_t lines = 50 - count % 50;
        if (lines == 50) {
            clock.advance(1);
        }
        ++count;
        const bool freeSpin = freeSpins > 0;
        const auto answer = post("spin", {{"uid", uid},
                                          {"game", "1"},
                                          {"line", std::to_string(lines)},
                                          {"bet", "0.100000"},
                                          {"fs", freeSpin ? "1" : "0"},
                                          {"lt", std::to_string(clock.now())}});
        rapidjson::Document document;
        if (!answer || document.Parse(answer->c_str()).HasParseError() ||
            document["code"] != "ok") {
            state.SkipWithError("spin failed");
            break;
        }
        freeSpins += std::atoi(document["freespin"].GetString()) - (freeSpin ? 1 : 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpinOverHttp)->UseRealTime();

}  // namespace
