/*
 * Polls the server and shows what an answer carries, a tournament result or a player notice,
 * through presenters set from outside. Each answer arms a one-shot timer that starts the next
 * request, so the interval runs from the answer and not from the sending. A token marks the
 * request in flight and lets its answer be recognised. The id of an item is stored before it is
 * presented, and one that could not be stored is kept in memory and written again on the next
 * answer.
 */
#include "net/ConnectionKeeper.h"

#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "net/AnswerDocument.h"
#include "net/CipherUtils.h"
#include "net/InfoUtils.h"
#include "net/PlayerRecordKeys.h"
#include "net/Server.h"
#include "net/ServerConnecting.h"

namespace {

std::string storedText(std::string_view key) {
    return InfoUtils::getInstance()->stringForKey(std::string(InfoUtils::kPlayerGroup), key);
}

bool storeText(std::string_view key, const std::string& text) {
    return InfoUtils::getInstance()->setStringForKey(std::string(InfoUtils::kPlayerGroup), key,
                                                     text);
}

}  // namespace

ConnectionKeeper* ConnectionKeeper::getInstance() {
    static ConnectionKeeper* const instance = new ConnectionKeeper();
    return instance;
}

void ConnectionKeeper::install() {
    ServerConnecting::setKeeperStart([](ServerConnecting&) { getInstance()->autoConnect(); });
}

void ConnectionKeeper::setTournamentAwardPresenter(TournamentAwardPresenter presenter) {
    getInstance()->tournamentAwardPresenter_ = std::move(presenter);
}

void ConnectionKeeper::setNoticePresenter(NoticePresenter presenter) {
    getInstance()->noticePresenter_ = std::move(presenter);
}

void ConnectionKeeper::autoConnect() {
    if (isRequestInFlight()) {
        return;
    }
    // Only the pointer's identity matters, not the 0. The callback owns the token and inFlight_
    // merely observes it, so the token expires if the callback is dropped without an answer.
    auto request = std::make_shared<const int>(0);
    inFlight_ = request;
    const protocol::ParameterMap params{
        {"me", Server::getIDCode()},
        {"lt", std::to_string(engine::UnixClock::current().nowSeconds())},
    };
    Server::connect(
        "loadOtherInfo", params,
        [request](bool ok, const std::string& json) { getInstance()->onAnswer(request, ok, json); },
        false, true);
}

void ConnectionKeeper::onAnswer(const std::shared_ptr<const int>& request, bool ok,
                                const std::string& json) {
    // An answer whose token is no longer the current one is ignored entirely, so it cannot start a
    // second chain of polls.
    if (inFlight_.lock() != request) {
        return;
    }
    inFlight_.reset();
    retryUnsavedShown();
    if (ok) {
        const AnswerDocument document(json);
        if (const std::optional<AnswerObject> answer = document.root()) {
            // A tournament takes precedence: a notice in the same answer is not looked at, even
            // when the tournament turns out to be already shown.
            if (const std::optional<AnswerObject> tournament = answer->object("tournament")) {
                presentTournament(*tournament);
            } else if (const std::optional<AnswerObject> notice = answer->object("notice")) {
                presentNotice(*notice);
            }
        }
    }
    // Reached for failed and unreadable answers too, so one bad round does not end the polling.
    scheduleNext();
}

void ConnectionKeeper::presentTournament(const AnswerObject& tournament) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const std::optional<std::string> rid = tournament.text("rid");
    const std::optional<double> prize = tournament.number<double>("prize");
    const std::optional<int> place = tournament.number<int>("place");
    // Everything needed is checked before the id is remembered; otherwise a result could count as
    // shown without having been presented.
    if (scene == nullptr || !rid || !prize || !place || !tournamentAwardPresenter_ ||
        *rid == storedText(PlayerRecordKeys::kLastTournamentResult)) {
        return;
    }
    rememberShown(PlayerRecordKeys::kLastTournamentResult, *rid);
    tournamentAwardPresenter_(*scene, *prize, *place);
}

void ConnectionKeeper::presentNotice(const AnswerObject& notice) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const std::optional<std::string> ucode = notice.text("ucode");
    const std::optional<std::string> name = notice.text("name");
    const std::optional<std::string> nid = notice.text("nid");
    const std::optional<std::string> type = notice.text("type");
    const std::optional<double> prize = notice.number<double>("prize");
    // A notice about the signed-in player is dropped without storing its nid.
    if (scene == nullptr || !ucode || !name || !nid || !type || !prize || !noticePresenter_ ||
        *ucode == Server::getIDCode() || *nid == storedText(PlayerRecordKeys::kLastNotice)) {
        return;
    }
    rememberShown(PlayerRecordKeys::kLastNotice, *nid);
    std::string displayName = CipherUtils::base64Decrypt(*name);
    // An empty or undecodable name falls back to a guest name made from the ucode.
    if (displayName.empty()) {
        displayName = Server::getGuestName(*ucode);
    }
    noticePresenter_(*scene,
                     PlayerNotice{*ucode, std::move(displayName), *nid, *type == "1", *prize});
}

void ConnectionKeeper::rememberShown(std::string_view key, const std::string& id) {
    if (storeText(key, id)) {
        // Drops an older id still waiting under this key, which the next retry would otherwise
        // write over the new one.
        unsavedShown_.erase(key);
        return;
    }
    engine::Log::error("keeper",
                       "the last result shown could not be stored; storing it again "
                       "with the next answer");
    unsavedShown_.insert_or_assign(key, id);
}

void ConnectionKeeper::retryUnsavedShown() {
    // The predicate does the writing: an id that gets stored is erased, and one that fails stays
    // for the next answer.
    std::erase_if(unsavedShown_,
                  [](const auto& unsaved) { return storeText(unsaved.first, unsaved.second); });
}

void ConnectionKeeper::scheduleNext() {
    engine::Director::getInstance()->getScheduler().schedule(
        [](float) { getInstance()->autoConnect(); }, this, kTimerKey, 0.0f, 0, kIntervalSeconds);
}
