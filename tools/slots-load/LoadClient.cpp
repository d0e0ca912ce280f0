/*
 * Signs players in over one HTTP connection and then spins for them in turn, timing each request.
 * signIn has to succeed before run, because it fills the list run picks from. Each round of run
 * takes a unit of the shared budget, finds a player with spins left in the current second, posts
 * its next request and files the outcome as a spin, a refusal or a transport failure.
 */
#include "tools/slots-load/LoadClient.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <rapidjson/document.h>

namespace tools {
namespace {

// Lines vary over this many counts below the theme's maximum.
constexpr int kLineSteps = 25;
constexpr int kSignInAttempts = 5;

std::string unixTime() {
    return std::to_string(static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace

LoadClient::LoadClient(const std::string& host, int port, const protocol::MessageCodec& codec,
                       const server::ThemeInfo& theme)
    : client_(host, port), codec_(codec), theme_(theme) {
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    // Keeps the bets open at level 1 as the text the requests carry; a bet of 0.5 becomes
    // "0.500000".
    for (int index = 0; index < static_cast<int>(theme.bets.size()); ++index) {
        if (theme.isBetOpenedAt(index, 1)) {
            char text[32];
            std::snprintf(text, sizeof text, "%f", theme.bets[static_cast<std::size_t>(index)]);
            bets_.emplace_back(text);
        }
    }
    // One spin for each pair of line count and bet: 30 lines at most and 4 open bets give 25 * 4 =
    // 100, while 9 lines give 9 * 4 = 36.
    spinsPerSecond_ = std::min(kLineSteps, theme.maxLines) * static_cast<int>(bets_.size());
}

bool LoadClient::signIn(const std::string& devicePrefix, int count) {
    for (int index = 0; index < count; ++index) {
        const protocol::ParameterMap parameters{
            {"pt", "0"}, {"pa", devicePrefix + "-" + std::to_string(index)},
            {"pn", ""},  {"pi", ""},
            {"pf", "2"}, {"lt", unixTime()}};
        // Many clients connecting at once can overflow the server's listen backlog; a login
        // sent again finds the same player.
        std::optional<std::string> answer;
        // Only a missing answer is tried again; an answer without a usable "uid" fails the sign-in
        // at once.
        for (int attempt = 0; attempt < kSignInAttempts && !answer; ++attempt) {
            answer = post("login", parameters);
        }
        rapidjson::Document document;
        // The order matters: RapidJSON needs an object for HasMember, and an existing member for
        // the lookup by name.
        if (!answer || document.Parse(answer->c_str()).HasParseError() || !document.IsObject() ||
            !document.HasMember("uid") || !document["uid"].IsString()) {
            return false;
        }
        players_.push_back(Player{document["uid"].GetString()});
    }
    // With no players or no open bets, run could never find anyone to spin for, so that counts as
    // failure too.
    return !players_.empty() && !bets_.empty();
}

void LoadClient::run(std::atomic<std::int64_t>& budget,
                     std::chrono::steady_clock::time_point deadline) {
    // fetch_sub returns the value before the subtraction, so of several clients racing for the
    // last unit just one gets it, and the counter may drop below zero. Refused and failed requests
    // use up a unit as well.
    while (budget.fetch_sub(1) > 0 && std::chrono::steady_clock::now() < deadline) {
        const auto second = static_cast<std::int64_t>(std::time(nullptr));
        Player* player = nextPlayer(second);
        if (!player) {
            // Nothing was sent, so the unit goes back. The short sleep avoids a busy loop until
            // the clock reaches the next second.
            budget.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Noted before the answer is read, because readAnswer changes the count this is derived
        // from.
        const bool freeSpin = player->freeSpins > 0;
        const protocol::ParameterMap parameters = nextSpin(*player, second);
        const auto started = std::chrono::steady_clock::now();
        const auto answer = post("spin", parameters);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
        if (!answer) {
            report_.addTransportFailure();
        } else if (readAnswer(*player, *answer, freeSpin)) {
            report_.addSpin(static_cast<std::uint32_t>(micros));
        } else {
            report_.addRefusal();
        }
    }
}

// turn_ keeps its place between calls, so the players take turns instead of the first being used
// up. At most one full round is tried, and a player's count restarts when the second changes.
LoadClient::Player* LoadClient::nextPlayer(std::int64_t second) {
    for (std::size_t tried = 0; tried < players_.size(); ++tried) {
        Player& player = players_[turn_++ % players_.size()];
        if (player.second != second) {
            player.second = second;
            player.spinsInSecond = 0;
        }
        if (player.spinsInSecond < spinsPerSecond_) {
            return &player;
        }
    }
    return nullptr;
}

std::optional<std::string> LoadClient::post(const std::string& endpoint,
                                            const protocol::ParameterMap& parameters) {
    const std::string body = protocol::MessageCodec::requestBody(
        codec_.sealParameters(parameters), static_cast<std::int64_t>(std::time(nullptr)));
    auto result = client_.Post("/slots/" + endpoint + ".do", body, "text/plain");
    if (!result || result->status != 200) {
        return std::nullopt;
    }
    // A body that does not open gives nothing as well, so run counts it as a transport failure.
    return codec_.open(result->body);
}

protocol::ParameterMap LoadClient::nextSpin(Player& player, std::int64_t second) const {
    // Goes through the line counts at one bet before moving to the next. With 30 lines and 25
    // steps, index 0 sends 30 lines, index 24 sends 6, and index 25 is back at 30 with the second
    // bet.
    const int index = player.spinsInSecond++;
    const int steps = std::min(kLineSteps, theme_.maxLines);
    const int lines = theme_.maxLines - index % steps;
    const std::string& bet = bets_[static_cast<std::size_t>(index / steps) % bets_.size()];
    return {{"uid", player.uid},
            {"game", std::to_string(theme_.number)},
            {"line", std::to_string(lines)},
            {"bet", bet},
            {"fs", player.freeSpins > 0 ? "1" : "0"},
            {"lt", std::to_string(second)}};
}

bool LoadClient::readAnswer(Player& player, const std::string& json, bool freeSpin) {
    rapidjson::Document answer;
    if (answer.Parse(json.c_str()).HasParseError() || !answer.IsObject() ||
        !answer.HasMember("status") || answer["status"] != "ok" || !answer.HasMember("code") ||
        answer["code"] != "ok") {
        return false;
    }
    // Taken off only after an accepted answer, so a refused or lost free spin is still owed and
    // will be sent again as one.
    if (freeSpin) {
        --player.freeSpins;
    }
    if (answer.HasMember("freespin") && answer["freespin"].IsString()) {
        player.freeSpins += std::atoi(answer["freespin"].GetString());
    }
    return true;
}

}  // namespace tools
