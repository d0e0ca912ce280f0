/*
 * Sends encrypted requests over HTTP to three servers that share one database, and checks that
 * they act as one. A client passes its requests round the instances, so a repeat usually reaches a
 * server that has not seen the first. Tests with threads give each thread its own client and its
 * own result slot, join them, and only then count rows. The counts show whether a request took
 * effect once, and the ledger audit shows whether the balances still add up.
 */
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "../StoreQueries.h"
#include "../TestDatabase.h"
#include "protocol/MessageCodec.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "server/store/Store.h"
#include "server/store/economy/Ledger.h"

namespace server::testing {
namespace {

// The servers and the tests' codec must use the same pass, or neither could read the other's
// messages.
constexpr std::string_view kPass = "Test-Pass-For-Codec";
constexpr int kInstances = 3;

// Three server instances on one database, as behind a proxy: nothing that decides an answer may
// live in one instance's memory.
class MultiInstanceTest : public ::testing::Test {
protected:
    MultiInstanceTest() {
        for (int index = 0; index < kInstances; ++index) {
            GameServerSettings settings;
            settings.database = database_.location();
            settings.port = 0;
            settings.cipherPass = std::string(kPass);
            // More than the six client threads of the largest test, each of which keeps a
            // connection open to each instance.
            settings.workerThreads = 8;
            settings.readConnections = 4;
            auto instance = std::make_unique<GameServer>(settings, clock_, Logger::silent());
            std::string error;
            // A constructor cannot use ASSERT, which returns from the function, so a failed start
            // is recorded and the loop goes on.
            EXPECT_TRUE(instance->start(error)) << error;
            instances_.push_back(std::move(instance));
        }
    }

    // A client that sends each request to the next instance in turn.
    class RoundRobinClient {
    public:
        // Needs instances that have started, since it reads their real ports. It refers to the
        // fixture and must not outlive it. The turn counter has no lock, so a client belongs to
        // one thread.
        explicit RoundRobinClient(const MultiInstanceTest& test) : test_(test) {
            for (const auto& instance : test.instances_) {
                clients_.push_back(
                    std::make_unique<httplib::Client>("127.0.0.1", instance->port()));
                clients_.back()->set_keep_alive(true);
            }
        }
        // Passes the turn to the next instance.
        void skip() { ++next_; }
        // The decrypted answer of the instance whose turn it is; "" when there is none.
        std::string call(const std::string& endpoint, const protocol::ParameterMap& parameters) {
            // The turn moves on even when the request fails: with three instances the calls go to
            // 0, 1, 2, 0 and so on.
            httplib::Client& client = *clients_[next_++ % clients_.size()];
            const std::string body = protocol::MessageCodec::requestBody(
                test_.codec_.sealParameters(parameters), test_.clock_.now());
            auto result = client.Post("/slots/" + endpoint + ".do", body, "text/plain");
            // A lost connection, an error status and an answer that cannot be opened all give "",
            // which fails the tests' search for "ok".
            if (!result || result->status != 200) {
                return {};
            }
            return test_.codec_.open(result->body).value_or("");
        }

    private:
        const MultiInstanceTest& test_;
        std::vector<std::unique_ptr<httplib::Client>> clients_;
        std::size_t next_ = 0;
    };

    // The clock stands still, so the same device and platform give identical parameters, which the
    // servers take as a repeat. Changing either one makes a new request.
    protocol::ParameterMap guestLogin(const std::string& device, int platform) const {
        return {{"pt", "0"},
                {"pa", device},
                {"pn", ""},
                {"pi", ""},
                {"pf", std::to_string(platform)},
                {"lt", std::to_string(clock_.now())}};
    }
    // Counting goes through the first instance and the audit through the last; both look at the
    // same database.
    std::int64_t count(const std::string& sql) {
        return StoreQueries::integer(*instances_.front()->store(), sql);
    }
    std::vector<LedgerMismatch> audit() {
        return StoreQueries::ledgerMismatches(*instances_.back()->store());
    }

    // Members are destroyed in reverse order, so the servers go first, while the clock and the
    // database they use still exist.
    TestDatabase database_;
    ManualClock clock_{1'800'000'000};
    protocol::MessageCodec codec_{kPass};
    std::vector<std::unique_ptr<GameServer>> instances_;
};

TEST_F(MultiInstanceTest, ARepeatedRequestGetsTheFirstAnswerFromEveryInstance) {
    RoundRobinClient client(*this);
    const protocol::ParameterMap login = guestLogin("device-1", 2);
    const std::string first = client.call("login", login);
    ASSERT_NE(first.find("\"ok\""), std::string::npos) << first;
    // Starts at 1 because instance 0 gave the first answer; the two repeats reach instances 1 and
    // 2.
    for (int instance = 1; instance < kInstances; ++instance) {
        EXPECT_EQ(client.call("login", login), first);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM players"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM logins"), 1);
    // The single row is the credit of the starting coins; a repeat that was carried out again
    // could add another.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger"), 1);
}

TEST_F(MultiInstanceTest, ARequestRepeatedAtOnceOnEveryInstanceTakesEffectOnce) {
    constexpr int kThreads = 6;
    const protocol::ParameterMap login = guestLogin("device-1", 2);
    // Sized before the threads start, so each writes its own element without a lock and nothing is
    // reallocated.
    std::vector<std::string> answers(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, thread] {
            RoundRobinClient client(*this);
            // Skipping 0, 1 or 2 turns spreads the six threads evenly: threads 0 and 3 call
            // instance 0, 1 and 4 instance 1, 2 and 5 instance 2.
            for (int skip = 0; skip < thread % kInstances; ++skip) {
                client.skip();
            }
            answers[static_cast<std::size_t>(thread)] = client.call("login", login);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_NE(answers.front().find("\"ok\""), std::string::npos) << answers.front();
    // Whichever request came first, the others must return its answer word for word.
    for (const std::string& answer : answers) {
        EXPECT_EQ(answer, answers.front());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM players"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM logins"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger"), 1);
}

TEST_F(MultiInstanceTest, ParallelFirstLoginsThroughAllInstancesCreditEachPlayerOnce) {
    constexpr int kThreads = 6;
    constexpr int kDevices = 5;
    std::vector<std::thread> threads;
    // Neighbouring int elements can be written by different threads at once; the packed bits of a
    // vector<bool> could not.
    std::vector<int> failures(kThreads, 0);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            RoundRobinClient client(*this);
            for (int device = 0; device < kDevices; ++device) {
                // A different platform per thread makes every request a login of its own.
                const std::string answer =
                    client.call("login", guestLogin("device-" + std::to_string(device), thread));
                failures[static_cast<std::size_t>(thread)] +=
                    answer.find("\"ok\"") == std::string::npos ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int thread = 0; thread < kThreads; ++thread) {
        EXPECT_EQ(failures[static_cast<std::size_t>(thread)], 0) << "thread " << thread;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM players"), kDevices);
    // Six threads times five devices make 30 logins, but only the first one for each device
    // creates a player.
    EXPECT_EQ(count("SELECT COUNT(*) FROM logins"), kThreads * kDevices);
    EXPECT_EQ(count("SELECT COUNT(*) FROM logins WHERE new_player = 1"), kDevices);
    // The starting coins were credited once per player, with their ledger rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger"), kDevices);
    EXPECT_TRUE(audit().empty());
}

TEST_F(MultiInstanceTest, SpinsThroughAllInstancesAgreeWithTheLedger) {
    constexpr int kPlayers = 4;
    constexpr int kSpinsPerPlayer = 30;
    std::vector<int> accepted(kPlayers, 0);
    std::vector<std::thread> threads;
    for (int player = 0; player < kPlayers; ++player) {
        threads.emplace_back([&, player] {
            RoundRobinClient client(*this);
            rapidjson::Document login;
            login.Parse(
                client.call("login", guestLogin("spinner-" + std::to_string(player), 2)).c_str());
            // HasMember may be called only on an object. Leaving early keeps this player's count
            // at 0, which the check after the join reports.
            if (!login.IsObject() || !login.HasMember("uid")) {
                return;
            }
            const std::string uid = login["uid"].GetString();
            // The "lt" values run from 30 seconds before the clock to 1 second before it, so they
            // also differ from the login's, which is the clock itself.
            for (int spin = 0; spin < kSpinsPerPlayer; ++spin) {
                // Each spin is a request of its own: its "lt" differs from the others'.
                const std::string answer = client.call(
                    "spin", {{"uid", uid},
                             {"game", "1"},
                             {"line", "50"},
                             {"bet", "0.200000"},
                             {"fs", "0"},
                             {"lt", std::to_string(clock_.now() - kSpinsPerPlayer + spin)}});
                rapidjson::Document document;
                document.Parse(answer.c_str());
                // A refused spin or an empty answer adds nothing; the IsObject test comes first
                // because an empty answer does not parse to an object.
                accepted[static_cast<std::size_t>(player)] +=
                    document.IsObject() && document.HasMember("code") && document["code"] == "ok"
                        ? 1
                        : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::int64_t total = 0;
    for (int player = 0; player < kPlayers; ++player) {
        // Paid spins are refused while won free spins are pending, so not every one is taken.
        EXPECT_GT(accepted[static_cast<std::size_t>(player)], 0) << player;
        total += accepted[static_cast<std::size_t>(player)];
    }
    // Equal only if each accepted spin was stored once and the refused ones left no row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM spins"), total);
    // Every accepted paid spin took its bet once, whichever instance served it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger WHERE reason = 'spin_bet'"),
              count("SELECT COUNT(*) FROM spins WHERE is_free = 0"));
    // Bets and wins booked by different instances at the same time must still add up to each
    // balance.
    EXPECT_TRUE(audit().empty());
}

}  // namespace
}  // namespace server::testing
