#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the devices table.
class DeviceRepository {
public:
    // When the device was last seen; nothing for a device never seen.
    static std::optional<std::int64_t> lastSeen(Transaction& transaction,
                                                std::string_view deviceId);
    static void markSeen(Transaction& transaction, std::string_view deviceId, std::int64_t now);
};

}  // namespace server
