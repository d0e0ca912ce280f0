#include "rewards/PopupLoader.h"

#include <memory>
#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

// One request in flight: its own registration, ended when the answer has been handled. The
// handler holds it while the request is out; a refused request drops it at once.
struct PendingLoad {
    ScreenConnection connection{this};
    engine::RefPtr<engine::Scene> scene;
};

}  // namespace

void PopupLoader::send(const std::string& endpoint, protocol::ParameterMap params,
                       std::function<void(const ScreenConnection::Answer& answer)> handler) {
    auto pending = std::make_shared<PendingLoad>();
    pending->scene = engine::Director::getInstance()->getRunningScene();
    pending->connection.enter();
    pending->connection.send(
        endpoint, std::move(params), {.waitMask = true},
        [pending, handler = std::move(handler)](const ScreenConnection::Answer& answer) {
            pending->connection.leave();
            if (pending->scene.get() == engine::Director::getInstance()->getRunningScene()) {
                handler(answer);
            }
        });
}
