// A whole player-record load applied to the local store, durably saved: the setters a
// "loadinfo" answer drives, in their order, with the values of a typical answer after a spin
// (coins, experience and status points change; the rest is stored again unchanged).
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for the median.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "net/RecordSaveBatch.h"
#include "net/Server.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

void applyRecordLoad(std::int64_t spin) {
    Server::setBankActive(true);
    Server::setVIPInfo("2|1700000000|1702592000|50000");
    Server::setVIPType("gold");
    const unsigned level = Server::getUserLevel();
    const unsigned answerLevel = 12 + static_cast<unsigned>(spin / 50);
    Server::setUserLevel(answerLevel);
    Server::setUserExp(31'000 + static_cast<std::uint64_t>(spin) * 40, level < answerLevel);
    Server::setUserCoins(1'250'000.0 + static_cast<double>(spin % 97) * 125.5);
    Server::setUserStatusLevel(3);
    Server::setUserStatusPoints(7'300 + static_cast<unsigned long>(spin));
    Server::setDailyReward(1'700'000'000);
    Server::setVideoReward(1'700'003'600);
    Server::setFreeCoinDate(1'700'000'000);
    Server::setFreeCoinCount(2);
    Server::setLotteryPurchased(false);
    Server::setShareDate(1'699'990'000);
    Server::setRateVersion("1.0");
    Server::setShareVersion("");
}

// The record loader applies an answer inside one RecordSaveBatch: one durable save.
void BM_RecordLoadAppliedToTheStore(benchmark::State& state) {
    engine::testing::Harness harness;
    TemporaryPlayerStore store;
    std::int64_t spin = 0;
    applyRecordLoad(spin++);
    for (auto _ : state) {
        RecordSaveBatch batch;
        applyRecordLoad(spin++);
    }
    benchmark::DoNotOptimize(Server::getUserCoins());
}
BENCHMARK(BM_RecordLoadAppliedToTheStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same answer without a batch: every changed field is its own durable save.
void BM_RecordLoadSavedFieldByField(benchmark::State& state) {
    engine::testing::Harness harness;
    TemporaryPlayerStore store;
    std::int64_t spin = 0;
    applyRecordLoad(spin++);
    for (auto _ : state) {
        applyRecordLoad(spin++);
    }
    benchmark::DoNotOptimize(Server::getUserCoins());
}
BENCHMARK(BM_RecordLoadSavedFieldByField)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The real loader end to end: a sealed "loadinfo" answer opened, parsed, applied and durably
// saved by Server::loadInfo, delivered through the harness's FakeHttp at the next frame.
void BM_LoadInfoAnswerAppliedToTheStore(benchmark::State& state) {
    engine::testing::Harness harness;
    TemporaryPlayerStore store;
    const ScriptedServer server(harness.http());
    Server::setIDCode("K7Q2M9XA");
    std::int64_t spin = 0;
    bool loaded = false;
    for (auto _ : state) {
        const std::string player =
            R"({"lv":")" + std::to_string(12 + spin / 50) + R"(","exp":")" +
            std::to_string(31'000 + spin * 40) + R"(","coins":")" +
            std::to_string(1'250'000 + spin % 97) + R"(.500000","statusLv":"3","statusPoints":")" +
            std::to_string(7'300 + spin) +
            R"(","dailyReward":"1700000000","videoReward":"1700003600",)"
            R"("freeCoinDate":"1700000000","freeCoinCount":"2","lotteryPurchased":"0",)"
            R"("shareDate":"1699990000","rateVersion":"1.0","shareVersion":""})";
        ++spin;
        Server::loadInfo([&loaded](bool ok) { loaded = ok; }, false);
        server.answer(harness.http().requests().size() - 1,
                      R"({"status":"ok","uid":"K7Q2M9XA","bank":"1",)"
                      R"("vip":"2|1700000000|1702592000|50000","viptype":"gold","player":[)" +
                          player + "]}");
        harness.stepFrames(1);
    }
    if (!loaded) {
        state.SkipWithError("the record load failed");
    }
}
BENCHMARK(BM_LoadInfoAnswerAppliedToTheStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
