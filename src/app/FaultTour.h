#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/FaultReport.h"
#include "app/FaultTourPlan.h"
#include "app/HeadlessSession.h"
#include "app/TourStep.h"

class EmbeddedServer;
class FaultWatch;

// One cell of the fault matrix: plays the tour's steps undrawn against the embedded server
// until the step that sends the planned endpoint's first request, which meets the fault (see
// FaultWatch). Once that exchange ends the fault stops: the step is played again, the record
// reloaded, and the client's balance and top bars compared with the server's record. Writes
// DIR/fault.json and DIR/fault-row.md (a row of scripts/fault-tour's table).
class FaultTour {
public:
    // A read time-out short enough that a matrix of delays stays quick.
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{4000};

    FaultTour(std::string directory, FaultTourPlan plan, std::chrono::milliseconds readTimeout,
              EmbeddedServer& server, HeadlessSession::ForceSpins forceSpins);

    // 0 when the cell passed (FaultReport::passed), 1 otherwise.
    int run();
    const FaultReport& report() const { return report_; }

private:
    // Lets the answers out arrive and the messages close.
    static void settle(HeadlessSession& session);
    // Plays the steps until the fault stopped, then recovers.
    void play(HeadlessSession& session, FaultWatch& watch);
    void recover(HeadlessSession& session, const std::vector<TourStep>& steps, std::size_t faulted,
                 FaultReport& report);
    bool writeReport() const;

    std::string directory_;
    FaultTourPlan plan_;
    std::chrono::milliseconds readTimeout_;
    EmbeddedServer& server_;
    HeadlessSession::ForceSpins forceSpins_;
    FaultReport report_;
};
