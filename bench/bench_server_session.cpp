// Session requests against a real slots-server on loopback: one keep-alive client, a fresh
// SQLite file. Measures the whole path (seal, HTTP, dispatch, transaction, answer, open).
#include <filesystem>
#include <memory>
#include <string>

#include <httplib.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "protocol/MessageCodec.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"

namespace {

// The server's settings and the client's codec both take this value; they must agree for either
// side to open what the other sealed.
constexpr std::string_view kPass = "Bench-Pass-For-Srvr";

// Owns a server, its client and its database folder for one run of a benchmark function, so every
// run starts with an empty database.
class SessionBench {
public:
    SessionBench() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slots-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it is given the string's own writable
        // buffer.
        folder_ = mkdtemp(pattern.data());
        server::GameServerSettings settings;
        settings.database = "sqlite:" + (folder_ / "players.db").string();
        // Port 0 lets the system choose a free port, so the client can only be built after
        // start(), when port() tells which one it was.
        settings.port = 0;
        settings.cipherPass = std::string(kPass);
        settings.workerThreads = 4;
        server_ = std::make_unique<server::GameServer>(settings, clock_, server::Logger::silent());
        std::string error;
        started_ = server_->start(error);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        // Turns off Nagle's algorithm, so that small requests are not held back and counted as
        // server time.
        client_->set_tcp_nodelay(true);
        client_->set_keep_alive(true);
    }
    // The order matters: the client drops its connection, then the server goes, and only then is
    // the folder with its database deleted.
    ~SessionBench() {
        client_.reset();
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    bool started() const { return started_; }
    std::int64_t now() const { return clock_.now(); }
    void tick() { clock_.advance(1); }
    // One request; false when the answer is not "ok".
    bool call(const std::string& endpoint, const protocol::ParameterMap& parameters) {
        const std::string body =
            protocol::MessageCodec::requestBody(codec_.sealParameters(parameters), clock_.now());
        auto result = client_->Post("/slots/" + endpoint + ".do", body, "text/plain");
        // The result is empty when the transport failed, so it is tested before its body is read.
        return result && codec_.openAnswer(result->body).has_value();
    }
    // Signs in with `account` and returns the player's uid, or an empty string when there was no
    // answer or it could not be opened.
    std::string login(const std::string& account, std::int64_t lt) {
        const protocol::ParameterMap parameters{{"pt", "0"}, {"pa", account},
                                                {"pn", ""},  {"pi", ""},
                                                {"pf", "2"}, {"lt", std::to_string(lt)}};
        const std::string body =
            protocol::MessageCodec::requestBody(codec_.sealParameters(parameters), clock_.now());
        auto result = client_->Post("/slots/login.do", body, "text/plain");
        auto answer = result ? codec_.openAnswer(result->body) : std::nullopt;
        if (!answer) {
            return "";
        }
        // The searched text is 7 characters long, so `at` is the first character of the value: in
        // {"uid":"AB12"} the match is at 1, `at` is 8, the closing quote is at 12 and the result
        // is AB12.
        const std::size_t at = answer->find("\"uid\":\"") + 7;
        return answer->substr(at, answer->find('"', at) - at);
    }

private:
    std::filesystem::path folder_;
    // Handed to the server and also used to stamp the requests; it stands still until tick() moves
    // it.
    server::ManualClock clock_{1'800'000'000};
    protocol::MessageCodec codec_{kPass};
    std::unique_ptr<server::GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
    bool started_ = false;
};

void BM_Handshake(benchmark::State& state) {
    SessionBench bench;
    const protocol::ParameterMap parameters{{"did", "bench-device"},
                                            {"lt", std::to_string(bench.now())}};
    for (auto _ : state) {
        if (!bench.call("handshake", parameters)) {
            state.SkipWithError("handshake failed");
            // SkipWithError only marks the run as failed, so the loop has to be left explicitly.
            break;
        }
    }
}
// The server works on threads of its own, whose CPU time the benchmark thread does not show; wall
// time covers the whole round trip.
BENCHMARK(BM_Handshake)->UseRealTime();

void BM_LoadInfo(benchmark::State& state) {
    SessionBench bench;
    // The login happens before the loop and is not timed; it supplies the uid that every request
    // then repeats.
    const std::string uid = bench.login("bench-device", bench.now());
    const protocol::ParameterMap parameters{{"uid", uid}, {"lt", std::to_string(bench.now())}};
    for (auto _ : state) {
        if (!bench.call("loadinfo", parameters)) {
            state.SkipWithError("loadinfo failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadInfo)->UseRealTime();

// A command: the clock moves one second per iteration and "lt" with it, so every login is a
// new request that writes its login row and its recorded answer in one transaction.
void BM_LoginCommand(benchmark::State& state) {
    SessionBench bench;
    for (auto _ : state) {
        bench.tick();
        if (bench.login("bench-device", bench.now()).empty()) {
            state.SkipWithError("login failed");
            break;
        }
    }
}
BENCHMARK(BM_LoginCommand)->UseRealTime();

}  // namespace
