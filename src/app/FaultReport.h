#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What one cell of the fault tour saw, written as DIR/fault.json and as one row of the
// matrix's table (DIR/fault-row.md).
struct FaultReport {
    std::string endpoint;
    std::string fault;
    // The server's rule, as its log writes it.
    std::string rule;
    // Requests to the endpoint that met the fault, and the step that sent the first.
    std::size_t hits = 0;
    std::string faultedStep;
    // The texts of the message keys of which one had to show; empty when none is prescribed.
    std::vector<std::string> expectedMessages;
    // The texts of every message box from the first hit to the end of the run.
    std::vector<std::string> messagesSeen;
    // Frames, with no request out, on which a top bar showed more coins than the server's
    // record, and the first of them.
    std::size_t gainFrames = 0;
    std::string firstGain;
    // After the fault stopped: the step played again, the record reloaded, and the balances.
    bool stepReplayed = false;
    bool recordReloaded = false;
    std::optional<double> clientCoins;
    std::optional<double> serverCoins;
    std::vector<std::string> topBarCoins;

    bool reached() const { return hits > 0; }
    bool messageShown() const;
    bool balanceMatches() const;
    bool passed() const;
    std::string toJson() const;
    // | endpoint | fault | hits | step | message | gain frames | balance | result |
    std::string tableRow() const;
};
