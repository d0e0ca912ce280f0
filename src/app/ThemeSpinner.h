#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Plays paid spins of one theme with the requests the slot machine sends: "loadGameInfo" for
// its lines and bets, then "spin" at every line and the lowest bet. One spin per Unix second:
// the server replays a request repeated with the same "lt" instead of playing it again. Stops
// at the first spin that wins, when the spins are used up, or at the first failure. Main thread.
class ThemeSpinner {
public:
    ThemeSpinner(int gid, int maxSpins);

    // Sends the request that is due, if any; true once finished. Called once per frame by the
    // caller's wait loop.
    bool advance();
    bool won() const { return state_->prize > 0.0; }
    bool failed() const { return state_->failed; }
    int spins() const { return state_->spins; }
    // The coins the winning spin paid.
    double prize() const { return state_->prize; }

private:
    // Shared with the completions in flight, which may outlive the spinner.
    struct State {
        int lines = 0;
        std::string bet;
        int spins = 0;
        double prize = 0.0;
        bool inFlight = false;
        bool failed = false;
    };

    void loadGameInfo();
    void spin();

    int gid_;
    int maxSpins_;
    std::int64_t lastSpinSecond_ = 0;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
