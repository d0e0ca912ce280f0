/*
 * Sends a claim and, once its answer is accepted, chains the coin flight, the record reload and
 * the caller's callback in that order. An answer that is not accepted ends the chain with a
 * message, and the callback does not run.
 */
#include "rewards/RewardClaim.h"

#include <memory>
#include <utility>

#include "device/LocalLanguage.h"
#include "engine/base/UnixClock.h"
#include "net/Server.h"
#include "net/ServerConnecting.h"
#include "rewards/ClaimAnswer.h"
#include "ui/CoinPackage.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"
#include "ui/OwedRecordLoad.h"

void RewardClaim::send(ScreenConnection& connection, const void* owner, const std::string& endpoint,
                       protocol::ParameterMap params, const engine::Vec2& from,
                       std::function<void(bool reloaded)> reloaded) {
    AnswerEcho::Sent sent = AnswerEcho::now();
    // When the caller supplies its own "me", the stamp takes it over, so the answer is checked
    // against the identity that was really sent.
    if (params.contains("me")) {
        sent.idCode = params.at("me");
    }
    params["lt"] = std::to_string(sent.lt);
    connection.send(endpoint, std::move(params), {.waitMask = true},
                    [owner, sent, from,
                     reloaded = std::move(reloaded)](const ScreenConnection::Answer& answer) {
                        const std::int64_t now = engine::UnixClock::current().nowSeconds();
                        if (!ClaimAnswer::accepted(answer, sent, now)) {
                            showLoadFailed();
                            return;
                        }
                        // The owner may disappear during the flight or the reload. The callbacks
                        // hold a token for it and test that before calling back, while the reload
                        // itself runs in either case.
                        const ServerConnecting::Token token =
                            ServerConnecting::getInstance()->token(owner);
                        const std::shared_ptr<OwedRecordLoad> reload = OwedRecordLoad::create();
                        CoinPackage::getInstance()->put(from, [token, reloaded, reload] {
                            reload->run([token, reloaded](bool ok) {
                                if (ServerConnecting::alive(token)) {
                                    reloaded(ok);
                                }
                            });
                        });
                    });
}

void RewardClaim::showLoadFailed() {
    CommonUtils::showMsg(LocalLanguage::getInstance()->localizedString("LoadInfoFailed"),
                         MessageBox::kRefusalSeconds, nullptr);
}
