/*
 * Plays spins as a small state machine that the caller polls through advance(). Each call reports
 * the end, waits for the request in flight, or sends the next one: the game info first, then the
 * spins. The completions write their results into the shared State, and the next advance() acts on
 * them. At most one request is under way at a time.
 */
#include "app/ThemeSpinner.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/UnixClock.h"
#include "net/AnswerDocument.h"
#include "net/Server.h"

namespace {

std::string nowText() {
    return std::to_string(engine::UnixClock::current().nowSeconds());
}

// The bet per line as the slot machine sends it ("%f": "0.500000").
std::string betText(double bet) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", bet);
    return text;
}

}  // namespace

ThemeSpinner::ThemeSpinner(int gid, int maxSpins) : gid_(gid), maxSpins_(maxSpins) {}

bool ThemeSpinner::advance() {
    State& state = *state_;
    // Used-up spins end the run only once the last answer is in, since that spin may still win.
    // With maxSpins_ 3, the third spin in flight gives false here; with 0, nothing is sent at all.
    if (state.failed || won() || (state.spins >= maxSpins_ && !state.inFlight)) {
        return true;
    }
    if (state.inFlight) {
        return false;
    }
    // No lines means that the game info has not arrived yet, so it has to be fetched before any
    // spin.
    if (state.lines == 0) {
        loadGameInfo();
    } else if (engine::UnixClock::current().nowSeconds() != lastSpinSecond_) {
        spin();
    }
    return false;
}

void ThemeSpinner::loadGameInfo() {
    // Set before the request goes out, so that a completion that runs at once still leaves it
    // cleared.
    state_->inFlight = true;
    Server::connect(
        "loadGameInfo",
        {{"me", Server::getIDCode()}, {"gid", std::to_string(gid_)}, {"lt", nowText()}},
        [state = state_](bool ok, const std::string& json) {
            state->inFlight = false;
            const AnswerDocument document(ok ? json : std::string());
            const std::optional<AnswerObject> answer = document.root();
            const int lines = answer ? answer->numberOr<int>("maxline", 0) : 0;
            const std::string bets = answer ? answer->textOr("betitems", "") : "";
            // strtod stops at the first character that is not part of a number, so "0.5,1,2" gives
            // 0.5. This is the lowest bet only while the list is in ascending order. Text without
            // a leading number gives 0.0, which the check below turns into a failure.
            const double lowest = std::strtod(bets.c_str(), nullptr);
            if (lines <= 0 || lowest <= 0.0) {
                engine::Log::error("spins", "no lines and bets in the game info: " + json);
                state->failed = true;
                return;
            }
            state->lines = lines;
            state->bet = betText(lowest);
        },
        false, true);
}

void ThemeSpinner::spin() {
    state_->inFlight = true;
    ++state_->spins;
    // Read once and sent as "lt" below, so that advance() compares the clock with the very second
    // the server was given.
    lastSpinSecond_ = engine::UnixClock::current().nowSeconds();
    Server::connect(
        "spin",
        {{"uid", Server::getIDCode()},
         {"game", std::to_string(gid_)},
         {"line", std::to_string(state_->lines)},
         {"bet", state_->bet},
         {"fs", "0"},
         {"lt", std::to_string(lastSpinSecond_)}},
        [state = state_](bool ok, const std::string& json) {
            state->inFlight = false;
            const AnswerDocument document(ok ? json : std::string());
            const std::optional<AnswerObject> answer = document.root();
            if (!answer || answer->textOr("code", "") != "ok") {
                engine::Log::error("spins", "a spin was refused: " + json);
                state->failed = true;
                return;
            }
            state->prize = answer->realOr("prize", 0.0);
        },
        false, true);
}
