#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "net/PlayerNotice.h"

namespace engine {
class Scene;
}  // namespace engine

class AnswerObject;

// The background loop of the registry: every 10 seconds it asks "loadOtherInfo" whether there
// is news for the player - an unclaimed tournament result, or a notice about another player's
// big win or prize - and hands it, once per "rid" or "nid", to the presenter the screens'
// layers install, over the running scene. One request at most is in flight; each answer,
// whatever it is, schedules the next ("KeepConnect"). Main thread only.
class ConnectionKeeper final : public engine::Ref {
public:
    static constexpr const char* kTimerKey = "KeepConnect";
    static constexpr float kIntervalSeconds = 10.0f;

    using TournamentAwardPresenter =
        std::function<void(engine::Scene& scene, double prize, int place)>;
    using NoticePresenter = std::function<void(engine::Scene& scene, const PlayerNotice& notice)>;

    // Lives as long as the process.
    static ConnectionKeeper* getInstance();
    // Makes the registry's first use start the loop (ServerConnecting's keeper start).
    static void install();
    // Without a presenter a result is neither shown nor remembered as shown.
    static void setTournamentAwardPresenter(TournamentAwardPresenter presenter);
    static void setNoticePresenter(NoticePresenter presenter);

    // Sends "loadOtherInfo" unless a request is in flight already.
    void autoConnect();
    bool isRequestInFlight() const { return !inFlight_.expired(); }

private:
    ConnectionKeeper() = default;

    void onAnswer(const std::shared_ptr<const int>& request, bool ok, const std::string& json);
    void presentTournament(const AnswerObject& tournament);
    void presentNotice(const AnswerObject& notice);
    void scheduleNext();
    // Stores `id` as the last one shown under `key`; when the store fails, logs it and keeps it
    // for the next answer to store again, so that a restart does not show it twice.
    void rememberShown(std::string_view key, const std::string& id);
    void retryUnsavedShown();

    TournamentAwardPresenter tournamentAwardPresenter_;
    NoticePresenter noticePresenter_;
    // The token of the request in flight, held by its completion: an answer that carries
    // another token is a repeated or superseded one, and a completion the HTTP client drops
    // unanswered (its shutdown) frees the loop as well.
    std::weak_ptr<const int> inFlight_;
    // The last ids shown that the store could not save yet, by storage key.
    std::map<std::string_view, std::string> unsavedShown_;
};
