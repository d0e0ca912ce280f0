/*
 * Looks up a pay value, giving 0 for an empty table, a negative symbol or a count outside 0 to 5.
 */
#include "server/math/Paytable.h"

#include <algorithm>

namespace server {

int Paytable::pay(int symbol, int count) const {
    if (rows_.empty() || symbol < 0 || count < 0 || count > 5) {
        return 0;
    }
    const int last = static_cast<int>(rows_.size()) - 1;
    return rows_[static_cast<std::size_t>(std::min(symbol, last))][static_cast<std::size_t>(count)];
}

}  // namespace server
