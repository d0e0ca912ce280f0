#pragma once

#include <functional>
#include <string>

class HeadlessSession;

// One step of the headless tour: a name (also the picture's name) and what it does, true when
// everything it expects happened. A failing step says why in the engine log ("tour").
struct TourStep {
    std::string name;
    std::function<bool(HeadlessSession& session)> run;
};
