/*
 * Remembers when each device was first and last seen. Since markSeen overwrites the time that
 * lastSeen returns, a caller that needs the previous visit must read it before marking the new
 * one.
 */
#include "server/store/players/DeviceRepository.h"

namespace server {

std::optional<std::int64_t> DeviceRepository::lastSeen(Transaction& transaction,
                                                       std::string_view deviceId) {
    auto row =
        transaction.queryOne("SELECT last_seen FROM devices WHERE device_id = ?", {deviceId});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

void DeviceRepository::markSeen(Transaction& transaction, std::string_view deviceId,
                                std::int64_t now) {
    // Both times start equal; on later visits only last_seen moves, so first_seen keeps the first
    // visit.
    transaction.execute(
        "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, ?, ?) "
        "ON CONFLICT (device_id) DO UPDATE SET last_seen = excluded.last_seen",
        {deviceId, now, now});
}

}  // namespace server
