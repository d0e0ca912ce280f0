#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class GameHarness;

// One request of one screen, as the lifetime cases drive it: how to bring the screen to the
// moment before the request (`prepare`, all answers coming at once), how to make it send the
// request (`send`), and how the player leaves the screen (`close`: the popup closed or the
// scene replaced).
struct ScreenRequest {
    using Step = std::function<void(GameHarness& game)>;

    // What an answer the screen handled before the player left still brings about.
    enum class Follows {
        // Nothing beyond the screen.
        ScreenOnly,
        // A credit: the record is loaded, so the coins end as the record's.
        RecordLoad,
        // An account change: the record is loaded and the first scene (the lobby) runs, over
        // whatever screen runs by then.
        AccountChange,
    };

    std::string screen;
    std::string endpoint;
    // The ok answer of every endpoint the screen sends around the request, its own included.
    std::vector<std::pair<std::string, std::string>> answers;
    Step prepare;
    Step send;
    Step close;
    Follows follows = Follows::ScreenOnly;
};

// The table of every screen that sends requests, by request.
class ScreenRequests {
public:
    ScreenRequests() = delete;

    static const std::vector<ScreenRequest>& all();
    // The coins of the record answer every table row gives "loadinfo".
    static constexpr double kRecordCoins = 9000.0;
    static constexpr double kStartCoins = 1000.0;
};
