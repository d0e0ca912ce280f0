#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "app/TourReport.h"
#include "app/TourStep.h"

// Plays the real game without a window through a fixed script of steps, one or more per
// screen, and after each step writes DIR/NN-name.png; at the end DIR/tour.json (TourReport).
// A step fails when a node it needs is missing, an answer it expects failed, or a resource was
// missing while it ran. Every new screen adds its steps to `steps()`. On the embedded server
// (virtual Unix time, seeded outcomes) every run draws the same pictures.
class HeadlessTour {
public:
    // How long a step may wait for the server, in real seconds.
    static constexpr double kAnswerWaitSeconds = 10.0;

    // The seed of the embedded server's outcomes during a tour.
    static constexpr std::uint64_t kOutcomeSeed = 20'260'302;

    // `forceSpins` queues the symbols of a player's next spins on the tour's server.
    HeadlessTour(std::string directory, HeadlessSession::UnixTime unixTime,
                 HeadlessSession::ForceSpins forceSpins);

    // 0 when every step passed, 1 otherwise (also when the game could not start).
    int run();
    const TourReport& report() const { return report_; }

    // The script, in the order it is played.
    static std::vector<TourStep> steps();
    // "NN-name.png", NN counting from 01.
    static std::string pictureName(std::size_t index, const std::string& name);

private:
    bool writeReport() const;

    std::string directory_;
    HeadlessSession::UnixTime unixTime_;
    HeadlessSession::ForceSpins forceSpins_;
    TourReport report_;
};
