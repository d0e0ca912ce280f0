#pragma once

#include "server/services/RandomSource.h"

namespace server {

// One generator per thread, each seeded from the operating system's entropy when the thread
// first draws.
class DeviceRandomSource final : public RandomSource {
public:
    Random& next() override;

    // The source of servers that are given none of their own.
    static DeviceRandomSource& instance();
};

}  // namespace server
