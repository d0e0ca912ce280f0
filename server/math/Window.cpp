/*
 * Counts with one linear scan over all the cells.
 */
#include "server/math/Window.h"

#include <algorithm>

namespace server {

int Window::count(int symbol) const {
    return static_cast<int>(std::count(cells.begin(), cells.end(), symbol));
}

}  // namespace server
