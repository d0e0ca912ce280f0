#include "app/TournamentPanelTourSteps.h"

#include <algorithm>
#include <string>

#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "engine/base/Log.h"
#include "game/GameScene.h"
#include "game/TournamentPanel.h"

namespace {

constexpr int kTheme = 1;
// Long enough for a poll (every 5 s of the frame clock) to bring the paid spin's score.
constexpr double kPollWaitSeconds = 60.0;
// The portraits' pictures arrive.
constexpr double kSettleSeconds = 1.0;

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

// The panel shows a running round that lists the guest.
bool showsGuestInRound(const TournamentPanel& panel) {
    const TournamentPanelInfo& info = panel.getInfo();
    return panel.isOpen() && info.seconds > 0 &&
           std::any_of(info.ranks.begin(), info.ranks.end(),
                       [](const TournamentRank& rank) { return rank.self == "1"; });
}

}  // namespace

bool TournamentPanelTourSteps::tournamentPanel(HeadlessSession& session) {
    auto* game = dynamic_cast<GameScene*>(session.runningScene());
    if (game == nullptr || game->getInfo().gid != kTheme) {
        return fail("theme 1 is not shown");
    }
    const TournamentPanel& panel = *game->getTournamentPanel();
    if (!session.runUntil([&panel] { return showsGuestInRound(panel); }, kPollWaitSeconds)) {
        return fail("the tournament panel shows no running round with the guest");
    }
    session.runFor(kSettleSeconds);
    return true;
}
