/*
 * Assembles a running game server from its settings and takes it apart again. A request passes
 * from the HTTP listener to the fault injector and on to the dispatcher, where the endpoints are
 * registered, while a separate thread does periodic cleaning in the same store. start() builds the
 * parts as locals and moves them into members once the port is bound, so a failed start leaves no
 * listener or store behind. lifecycleMutex_ serialises starting, stopping and fault changes;
 * stateMutex_ guards the running flag on which the maintenance thread waits.
 */
#include "server/app/GameServer.h"

#include "protocol/MessageCodec.h"
#include "server/base/Clock.h"
#include "server/base/Logger.h"
#include "server/http/Dispatcher.h"
#include "server/http/FaultInjector.h"
#include "server/http/HttpServer.h"
#include "server/http/endpoints/BankEndpoints.h"
#include "server/http/endpoints/GameEndpoints.h"
#include "server/http/endpoints/InvitationEndpoints.h"
#include "server/http/endpoints/LotteryEndpoints.h"
#include "server/http/endpoints/OtherInfoEndpoints.h"
#include "server/http/endpoints/RankEndpoints.h"
#include "server/http/endpoints/RedeemEndpoints.h"
#include "server/http/endpoints/RewardEndpoints.h"
#include "server/http/endpoints/SessionEndpoints.h"
#include "server/http/endpoints/TournamentEndpoints.h"
#include "server/http/endpoints/VipEndpoints.h"
#include "server/http/web/AvatarRoutes.h"
#include "server/http/web/DevIdentityRoutes.h"
#include "server/math/GameMath.h"
#include "server/services/DeviceRandomSource.h"
#include "server/services/Housekeeping.h"
#include "server/services/play/ForcedSpinService.h"
#include "server/store/RequestReplyRepository.h"
#include "server/store/Store.h"
#include "server/store/StoreFactory.h"
#include "server/store/players/PlayerStandingRepository.h"

namespace server {

GameServer::GameServer(GameServerSettings settings, const Clock& clock, Logger& logger)
    : GameServer(std::move(settings), clock, logger, DeviceRandomSource::instance()) {}

GameServer::GameServer(GameServerSettings settings, const Clock& clock, Logger& logger,
                       RandomSource& randomSource)
    : settings_(std::move(settings)), clock_(clock), logger_(logger), randomSource_(randomSource) {}

// A started server owns a joinable thread, and destroying a joinable std::thread terminates the
// process, so stop() must run first.
GameServer::~GameServer() {
    stop();
}

bool GameServer::start(std::string& error) {
    std::lock_guard lifecycle(lifecycleMutex_);
    // A non-null http_ marks a started server: it is set once binding has succeeded and cleared by
    // stop().
    if (http_) {
        error = "the server is already running";
        return false;
    }
    if (auto problem = settings_.problem()) {
        error = *problem;
        return false;
    }
    auto store = StoreFactory::open(settings_.database, settings_.readConnections, logger_, error);
    if (!store) {
        return false;
    }
    // The dispatcher and the fault injector are built on this codec by reference, so it is made
    // before them. Replacing it here disturbs nobody, as no earlier dispatcher exists at this
    // point.
    codec_ = std::make_unique<protocol::MessageCodec>(settings_.cipherPass);
    auto dispatcher = std::make_unique<Dispatcher>(*codec_, *store, clock_, logger_);
    auto gate = std::make_shared<ClientGate>(settings_.clients);
    dispatcher->limitRates(settings_.playerRequestsPerSecond, gate);
    OtherInfoEndpoints::addTo(*dispatcher);
    GameEndpoints::addTo(*dispatcher, GameMath::builtIn(), randomSource_, settings_.forcedSpins);
    RewardEndpoints::addTo(*dispatcher);
    VipEndpoints::addTo(*dispatcher);
    BankEndpoints::addTo(*dispatcher);
    LotteryEndpoints::addTo(*dispatcher, randomSource_);
    InvitationEndpoints::addTo(*dispatcher);
    RedeemEndpoints::addTo(*dispatcher);
    auto faults = std::make_unique<FaultInjector>(*codec_, *dispatcher, logger_);
    faults->setRules(settings_.faults);
    HttpLimits limits;
    limits.maxBodyBytes = Dispatcher::kMaxBodyBytes;
    limits.connectionsPerAddress = settings_.connectionsPerAddress;
    // The listener calls the injector through a raw pointer. Moving the unique_ptr into faults_
    // later does not move the object, so the pointer stays valid until faults_ is reset.
    auto http = std::make_unique<HttpServer>(
        [target = faults.get()](std::string_view endpoint, std::string_view body,
                                const RequestOrigin& origin) {
            return target->handle(endpoint, body, origin);
        },
        settings_.workerThreads, logger_, limits);
    // With port 0 the real port is known only after binding, so the result is kept in port_
    // instead of reading the setting again.
    const auto bound = http->bind(settings_.host, settings_.port);
    if (!bound) {
        error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
        return false;
    }
    // Nothing below returns failure. On the earlier returns the locals are destroyed in reverse
    // order, listener first and store last.
    store_ = std::move(store);
    gate_ = std::move(gate);
    dispatcher_ = std::move(dispatcher);
    faults_ = std::move(faults);
    http_ = std::move(http);
    port_ = *bound;
    // Needs dispatcher_, http_, store_, gate_ and port_ in place, and must finish before
    // http_->start() so that requests find these endpoints registered.
    addSocialEndpoints();
    {
        // Must be set before the maintenance thread starts, or its loop could see false and end at
        // once.
        std::lock_guard lock(stateMutex_);
        running_ = true;
    }
    http_->start();
    maintenance_ = std::thread([this] { runMaintenance(); });
    logger_.info("server_started", {{"listen", settings_.host + ":" + std::to_string(port_)},
                                    {"backend", std::string(store_->backendName())},
                                    {"schema", std::to_string(store_->schemaVersion())},
                                    {"workers", std::to_string(settings_.workerThreads)}});
    announceFaults();
    return true;
}

// A second call, or one on a server that never started, finds running_ false and returns before
// touching the null members.
void GameServer::stop() {
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(stateMutex_);
        if (!running_) {
            return;
        }
        running_ = false;
    }
    stateChanged_.notify_all();
    faults_->release();
    http_->stop();
    // The maintenance thread uses *store_, so it has to end before the store is destroyed. A pass
    // already under way is completed first, which can delay this join.
    maintenance_.join();
    // Users go before what they use: the listener points at the injector, the injector refers to
    // the dispatcher, and the dispatcher refers to the store.
    http_.reset();
    faults_.reset();
    dispatcher_.reset();
    gate_.reset();
    store_.reset();
    logger_.info("server_stopped");
}

std::string GameServer::publicUrl() const {
    return settings_.publicUrl.empty() ? baseUrl() : settings_.publicUrl;
}

void GameServer::addSocialEndpoints() {
    const AvatarLinks links(publicUrl());
    SessionEndpoints::addTo(*dispatcher_, settings_.devIdentity != DevIdentityAccess::Off,
                            PictureUrlPolicy(publicUrl()));
    TournamentEndpoints::addTo(*dispatcher_, links);
    RankEndpoints::addTo(*dispatcher_, links);
    AvatarRoutes::addTo(*http_, avatars_, *gate_);
    // With the identity provider off its routes are not registered at all, and the session
    // endpoints are told so by the flag passed above.
    if (settings_.devIdentity != DevIdentityAccess::Off) {
        DevIdentityRoutes::addTo(*http_, *store_, clock_, links, settings_.devIdentity, *gate_);
    }
}

bool GameServer::forceSpins(std::string_view idCode, int gid, std::string_view symbols, int times,
                            std::string& error) {
    if (!settings_.forcedSpins) {
        error = "forced spins are off";
        return false;
    }
    if (!store_) {
        error = "the server is not running";
        return false;
    }
    // Holds the answer for an unmatched ID code. Once the player is found it is overwritten, with
    // the refusal reason or with an empty string on success.
    std::string reason = "unknown_player";
    const bool queued = store_->write([&](Transaction& transaction) {
        const auto player = PlayerStandingRepository::find(transaction, idCode);
        if (!player) {
            return false;
        }
        const auto outcome =
            ForcedSpinService::queue(transaction, GameMath::builtIn().catalog(), player->id, gid,
                                     symbols, times, clock_.now());
        reason = outcome ? std::string() : std::string(outcome.reason());
        return static_cast<bool>(outcome);
    });
    if (!queued) {
        // An empty reason here means that the spins were accepted but the write did not go
        // through, hence store_failed.
        error = reason.empty() ? "store_failed" : reason;
    }
    return queued;
}

bool GameServer::setFaults(std::vector<FaultRule> rules, std::string& error) {
    std::lock_guard lifecycle(lifecycleMutex_);
    // Checking a copy keeps the current rules in force when the new ones are refused.
    GameServerSettings candidate = settings_;
    candidate.faults = std::move(rules);
    if (auto problem = candidate.faultProblem()) {
        error = *problem;
        return false;
    }
    settings_.faults = std::move(candidate.faults);
    // Without a running server the accepted rules just stay in the settings, and the next start()
    // applies and announces them.
    if (faults_) {
        faults_->setRules(settings_.faults);
        announceFaults();
    }
    return true;
}

void GameServer::announceFaults() {
    if (settings_.faults.empty()) {
        return;
    }
    std::string rules;
    for (const FaultRule& rule : settings_.faults) {
        rules += (rules.empty() ? "" : " ") + rule.text();
    }
    logger_.error("fault_injection_enabled",
                  {{"faults", rules},
                   {"warning", "answers are spoilt on purpose; never run this for players"}});
}

std::string GameServer::baseUrl() const {
    const bool ipv6 = settings_.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + settings_.host + "]" : settings_.host;
    return "http://" + host + ":" + std::to_string(port_);
}

// The first pass runs right after the start, and later ones about 60 seconds after the previous
// pass ended. The lock is dropped during the work so that stop() can clear running_ meanwhile.
void GameServer::runMaintenance() {
    std::unique_lock lock(stateMutex_);
    while (running_) {
        lock.unlock();
        purgeReplies();
        Housekeeping::run(*store_, clock_.now(), logger_);
        lock.lock();
        // The predicate is checked under the lock before sleeping, so a stop() that came during
        // the pass ends the loop without waiting out the interval.
        stateChanged_.wait_for(lock, std::chrono::seconds(kMaintenanceIntervalSeconds),
                               [this] { return !running_; });
    }
}

void GameServer::purgeReplies() {
    std::int64_t purged = 0;
    // At clock time 10000 the cutoff is 9400, ten minutes earlier.
    const std::int64_t before = clock_.now() - kReplayRetentionSeconds;
    const bool done = store_->write([&](Transaction& transaction) {
        purged = RequestReplyRepository::purge(transaction, before);
        return true;
    });
    // A failed purge is logged and dropped; the next pass tries again with a later cutoff.
    if (!done) {
        logger_.warning("replies_purge_failed");
    } else if (purged > 0) {
        logger_.info("replies_purged", {{"rows", std::to_string(purged)}});
    }
}

}  // namespace server
