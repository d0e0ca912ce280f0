#include "server/math/SpinOutcome.h"

#include <cmath>

namespace server {

std::vector<int> SpinOutcome::winningLines() const {
    std::vector<int> lines;
    lines.reserve(wins.size());
    for (const LineWin& win : wins) {
        lines.push_back(win.line);
    }
    return lines;
}

double SpinOutcome::prize(double betPerLine) const {
    return std::round(linePay * betPerLine * 1e6) / 1e6;
}

}  // namespace server
