/*
 * Sends a screen's requests and routes the answers back, holding three things together: the
 * registration token, the wait mask and a running request number. `send` stores the number as the
 * newest for its endpoint and passes a callback to Server::connect; the callback gives the mask
 * back, checks the token and only then reaches `deliver`. There the stored number decides whether
 * a `latestOnly` answer is still wanted, before the text is parsed for the handler.
 */
#include "ui/ScreenConnection.h"

#include <memory>
#include <utility>

#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/base/UnixClock.h"
#include "net/AnswerDocument.h"
#include "net/Server.h"
#include "ui/MessageBox.h"
#include "ui/NetworkMask.h"

namespace {

// Holds the wait mask of one request and gives it back once, however often its answer comes.
class MaskHold {
public:
    explicit MaskHold(bool shown) : shown_(shown) {
        if (shown_) {
            NetworkMask::getInstance()->show();
        }
    }

    void release() {
        if (shown_) {
            shown_ = false;
            NetworkMask::getInstance()->remove();
        }
    }

private:
    bool shown_;
};

}  // namespace

void ScreenConnection::enter() {
    token_ = ServerConnecting::getInstance()->push(owner_);
}

void ScreenConnection::leave() {
    if (isEntered()) {
        ServerConnecting::getInstance()->pop(owner_);
    }
    // With the token cleared, a second call skips the pop, so the destructor can call this again
    // after onExit.
    token_.reset();
}

ScreenConnection::SendResult ScreenConnection::send(std::string_view endpoint,
                                                    protocol::ParameterMap params,
                                                    const RequestOptions& options,
                                                    Handler handler) {
    if (!isEntered()) {
        engine::Log::warning("request", std::string(endpoint) + " sent by a screen not entered");
        return SendResult::NotEntered;
    }
    if (!options.exemptFromChecks) {
        if (const std::optional<SendResult> refused = refusal()) {
            showRefusal(*refused);
            return *refused;
        }
    }
    // `try_emplace` leaves an "lt" set by the caller as it is.
    params.try_emplace("lt", std::to_string(engine::UnixClock::current().nowSeconds()));
    const std::uint64_t sequence = ++sequence_;
    lastSent_.insert_or_assign(std::string(endpoint), sequence);

    // Both flags are shared pointers so that copies of the callback work on the same mask and the
    // same answered state.
    auto mask = std::make_shared<MaskHold>(options.waitMask);
    auto answered = std::make_shared<bool>(false);
    // The token is captured by value: after a leave and a new enter, `token_` is a different
    // registration, and an old answer must be judged by its own.
    Server::connect(
        endpoint, params,
        [this, token = token_, mask, answered, handler = std::move(handler),
         endpointName = std::string(endpoint), sequence,
         latestOnly = options.latestOnly](bool ok, const std::string& json) {
            // Released before the checks below, so the mask also goes when the answer itself is
            // dropped.
            mask->release();
            // Nothing reached through `this` may be used until the token is found alive, since the
            // screen may be freed.
            if (*answered || !ServerConnecting::alive(token)) {
                return;
            }
            *answered = true;
            deliver(endpointName, sequence, latestOnly, handler, ok, json);
        },
        false, options.immediate);
    return SendResult::Sent;
}

std::optional<ScreenConnection::SendResult> ScreenConnection::refusal() {
    if (Server::getServerTime() <= 0) {
        return SendResult::RefusedNeedServer;
    }
    if (Server::getIDCode().empty()) {
        return SendResult::RefusedNeedLogin;
    }
    return std::nullopt;
}

void ScreenConnection::showRefusal(SendResult refusal) {
    const char* key = refusal == SendResult::RefusedNeedServer ? "NeedServer" : "NeedLogin";
    MessageBox::show(LocalLanguage::getInstance()->localizedString(key),
                     MessageBox::kRefusalSeconds, nullptr);
}

// Runs only while the registration is alive, so the connection (a member of its screen) is too.
void ScreenConnection::deliver(const std::string& endpoint, std::uint64_t sequence, bool latestOnly,
                               const Handler& handler, bool ok, const std::string& json) const {
    if (latestOnly) {
        // Two sends to one endpoint numbered 4 and 5 leave 5 in the map, so answer 4 is dropped
        // whichever comes first.
        const auto last = lastSent_.find(endpoint);
        if (last != lastSent_.end() && last->second != sequence) {
            return;
        }
    }
    if (!handler) {
        return;
    }
    if (!ok) {
        handler(std::nullopt);
        return;
    }
    const AnswerDocument document(json);
    handler(document.root());
}
