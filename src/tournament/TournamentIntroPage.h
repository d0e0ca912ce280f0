#pragma once

#include "engine/base/Size.h"

namespace engine {
class ScrollView;
}  // namespace engine

// The introduction of the tournament screen: five questions, each above a dark box with its
// answer, one bulleted line per line of the answer, in a vertical scroll view shown from the
// top.
class TournamentIntroPage {
public:
    static constexpr int kEntryCount = 5;
    static constexpr const char* kName = "Introduction";

    TournamentIntroPage() = delete;

    static engine::ScrollView* create(const engine::Size& size);
};
