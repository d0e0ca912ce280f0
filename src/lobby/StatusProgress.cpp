/*
 * Derives what the status page shows by clamping the level first and measuring the points against
 * the need of the level after it, so a raw level 0 is measured against level 2.
 */
#include "lobby/StatusProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "net/Server.h"

StatusProgress StatusProgress::of(unsigned statusLevel, std::uint64_t points) {
    StatusProgress progress;
    progress.shownLevel = shownLevelOf(statusLevel);
    progress.points = points;
    progress.isHighest = progress.shownLevel == kHighest;
    if (progress.isHighest) {
        return progress;
    }
    progress.nextLevelPoints = Server::getUserStatusLevelPoints(progress.shownLevel + 1);
    const double part = static_cast<double>(points) / static_cast<double>(progress.nextLevelPoints);
    // Rounded down, so 999 of 1000 points gives 99 rather than 100.
    progress.percent = static_cast<float>(std::min(std::floor(part * 100.0), 100.0));
    // Compared first because the unsigned subtraction would wrap to a huge number.
    progress.missingPoints =
        progress.nextLevelPoints > points ? progress.nextLevelPoints - points : 0;
    return progress;
}

unsigned StatusProgress::shownLevelOf(unsigned statusLevel) {
    return std::clamp(statusLevel, kLowestShown, kHighest);
}

std::string StatusProgress::percentText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(percent));
    return text;
}
