/*
 * Runs work in a real write transaction but always answers false to the store, forcing the
 * rollback.
 */
#include "server/store/RollbackStore.h"

namespace server {

bool RollbackStore::write(const Work& work) {
    bool wanted = false;
    store_.write([&](Transaction& transaction) {
        // The work's own verdict leaves through this variable.
        wanted = work(transaction);
        return false;
    });
    return wanted;
}

}  // namespace server
