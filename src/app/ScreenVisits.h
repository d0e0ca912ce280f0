#pragma once

#include <functional>
#include <string>
#include <vector>

class HeadlessSession;

// One screen of the game entered from the lobby and left back to it, for the runs that repeat
// every screen (the memory rounds, the per-screen frame benchmarks). Both functions return
// whether the screen came (or the lobby came back).
struct ScreenVisit {
    std::string name;
    std::function<bool(HeadlessSession& session)> enter;
    std::function<bool(HeadlessSession& session)> leave;
};

// The visits of every screen, for a signed-in player on the lobby of a HeadlessSession.
class ScreenVisits {
public:
    ScreenVisits() = delete;

    // How long a visit waits for an answer or a scene, in real seconds.
    static constexpr double kWaitSeconds = 10.0;
    // The theme the game scene, its paytable and its bonus game are visited in.
    static constexpr int kTheme = 1;

    static std::vector<ScreenVisit> all();
    // The visits named, in the order given; an unknown name is left out.
    static std::vector<ScreenVisit> named(const std::vector<std::string>& names);
    // From the first scene to the lobby of a guest signed in (a stored ID code goes straight
    // there); whether the lobby shows.
    static bool reachLobby(HeadlessSession& session);
};
