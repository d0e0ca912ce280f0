#pragma once

#include "engine/base/Assert.h"

namespace engine {

// The one process-wide instance of a service interface `Service` (which derives from this):
// the program installs its real backend, a test installs a fake. Main thread only.
template <typename Service>
class InstalledService {
public:
    // The installed service; installing none first is a programmer error.
    static Service& current() {
        ENGINE_ASSERT(installed_ != nullptr);
        return *installed_;
    }
    static bool hasCurrent() { return installed_ != nullptr; }
    // Installs `service` (not owned; it must stay alive while installed); null uninstalls.
    static void setCurrent(Service* service) { installed_ = service; }

private:
    static inline Service* installed_ = nullptr;
};

}  // namespace engine
