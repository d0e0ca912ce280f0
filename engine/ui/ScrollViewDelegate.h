#pragma once

namespace engine {

class ScrollView;

// Hears a scroll view move its content.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed (by a drag, inertia, a bounce or the program).
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
};

}  // namespace engine
