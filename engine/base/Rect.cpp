/*
 * Builds the union from the outermost edges: x spans 0 to 2 and 5 to 6 give origin 0 and width 6.
 * A zero-sized rectangle still stretches the result to its origin.
 */
#include "engine/base/Rect.h"

#include <algorithm>

namespace engine {

Rect Rect::unionWithRect(const Rect& other) const {
    const float minX = std::min(getMinX(), other.getMinX());
    const float minY = std::min(getMinY(), other.getMinY());
    const float maxX = std::max(getMaxX(), other.getMaxX());
    const float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
