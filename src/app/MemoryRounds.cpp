/*
 * Visits a list of screens round after round, samples resource use on each screen and after
 * leaving it, and compares every visit with the first one of the same screen. run() fills the
 * results, which held() judges and toJson() prints, so both are meaningful after run().
 */
#include "app/MemoryRounds.h"

#include <sstream>

#include "app/HeadlessSession.h"
#include "engine/base/Log.h"

MemoryRounds::MemoryRounds(std::vector<ScreenVisit> screens, int rounds)
    : visits_(std::move(screens)), rounds_(rounds) {
    // Gives each screen its result at the same index; run() relies on the two lists staying
    // parallel.
    for (const ScreenVisit& visit : visits_) {
        results_.push_back({visit.name, {}, false});
    }
}

bool MemoryRounds::run(HeadlessSession& session) {
    bool allCame = true;
    for (int round = 0; round < rounds_; ++round) {
        for (std::size_t index = 0; index < visits_.size(); ++index) {
            Screen& screen = results_[index];
            // A screen that failed once is left out of later rounds, while the others play on.
            if (screen.failed) {
                continue;
            }
            Visit visit;
            const bool entered = visits_[index].enter(session);
            session.runFor(kVisitSeconds);
            visit.onScreen = ResourceCounts::sample();
            // A screen that was not entered is not left either. Its samples are still taken but
            // dropped below, so the visits hold complete pairs.
            const bool left = entered && visits_[index].leave(session);
            // Gives the scene change time to finish before the second sample.
            session.runFor(kVisitSeconds);
            visit.afterLeaving = ResourceCounts::sample();
            if (!left) {
                engine::Log::error("memory", screen.name + " did not come and go in round " +
                                                 std::to_string(round + 1));
                screen.failed = true;
                allCame = false;
                continue;
            }
            screen.visits.push_back(visit);
        }
    }
    return allCame;
}

// A failed screen or one without visits counts as not held, so zero rounds give false when there
// are screens.
bool MemoryRounds::held(bool withMemory) const {
    for (const Screen& screen : results_) {
        if (screen.failed || screen.visits.empty()) {
            return false;
        }
        // The first visit stays the baseline for all rounds, so slow growth adds up against it
        // instead of passing as small steps from one round to the next.
        const Visit& first = screen.visits.front();
        for (const Visit& visit : screen.visits) {
            if (!visit.onScreen.within(first.onScreen, kTolerance, withMemory) ||
                !visit.afterLeaving.within(first.afterLeaving, kTolerance, withMemory)) {
                return false;
            }
        }
    }
    return true;
}

// Names are written as they are, so they must hold no quotes or backslashes. The "held" value
// includes the resident set.
std::string MemoryRounds::toJson() const {
    std::ostringstream out;
    out << R"({"rounds":)" << rounds_ << R"(,"tolerance":)" << kTolerance << R"(,"held":)"
        << (held(true) ? "true" : "false") << R"(,"screens":[)";
    for (std::size_t index = 0; index < results_.size(); ++index) {
        const Screen& screen = results_[index];
        out << (index > 0 ? "," : "") << R"({"name":")" << screen.name << R"(","failed":)"
            << (screen.failed ? "true" : "false") << R"(,"visits":[)";
        for (std::size_t visit = 0; visit < screen.visits.size(); ++visit) {
            out << (visit > 0 ? "," : "") << R"({"on":)" << screen.visits[visit].onScreen.toJson()
                << R"(,"after":)" << screen.visits[visit].afterLeaving.toJson() << "}";
        }
        out << "]}";
    }
    out << "]}\n";
    return out.str();
}
