/*
 * Lists the indices of the winning lines in the order of `wins`.
 */
#include "server/math/SpinOutcome.h"

namespace server {

std::vector<int> SpinOutcome::winningLines() const {
    std::vector<int> lines;
    lines.reserve(wins.size());
    for (const LineWin& win : wins) {
        lines.push_back(win.line);
    }
    return lines;
}

}  // namespace server
