/*
 * Lets a reload begin only when none is under way.
 */
#include "rewards/PopupReload.h"

bool PopupReload::begin() {
    if (refreshing_) {
        return false;
    }
    refreshing_ = true;
    return true;
}
