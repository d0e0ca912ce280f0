/*
 * Does the bounds-checked column lookup behind SqlRow's typed accessors.
 */
#include "server/store/SqlRow.h"

namespace server {

const SqlValue& SqlRow::at(std::size_t column) const {
    // Static, because the caller receives a reference to it.
    static const SqlValue kNull;
    return column < columns_.size() ? columns_[column] : kNull;
}

}  // namespace server
