#pragma once

#include <string>
#include <vector>

#include "engine/ui/Control.h"

namespace engine {
class Node;
}  // namespace engine

// The bottom bar of a full-screen page: its background, the separators and one tab button a
// title across the width; the tab of the page on show is disabled and drawn gold.
class PageTabBar {
public:
    static constexpr float kHeight = 125.0f;

    // Adds the bar to `parent`, `width` wide. Tab `i` shows `titles[i]`, is tagged `i`, is named
    // `nameFormat` with `i` and runs `pressed` (for `target`) on touch up inside.
    static void add(engine::Node& parent, float width, const std::vector<std::string>& titles,
                    const char* nameFormat, int selected, engine::Ref* target,
                    engine::Control::Handler pressed);
};
