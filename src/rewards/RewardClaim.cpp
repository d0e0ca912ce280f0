#include "rewards/RewardClaim.h"

#include <memory>
#include <utility>

#include "device/LocalLanguage.h"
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
    const std::string idCode = params.contains("me") ? params.at("me") : Server::getIDCode();
    connection.send(endpoint, std::move(params), {.waitMask = true},
                    [owner, idCode, from,
                     reloaded = std::move(reloaded)](const ScreenConnection::Answer& answer) {
                        if (!ClaimAnswer::accepted(answer, idCode)) {
                            showLoadFailed();
                            return;
                        }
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
