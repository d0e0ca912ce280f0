#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"

// Restarts every particle emitter in the subtree of `node` (the node itself first, then its
// descendants depth first), so that a replayed animation starts its sparkles afresh.
void resetParticleSystem(engine::Node* node);

// One reel symbol of a theme: the element's scene file ("theme-T-E.csb", with "-cn" or "-en"
// for the last three, text-carrying symbols), paused on its still first frame until `play`
// loops its win animation. The reels hold thirty of them and set them after every spin, so an
// unchanged symbol costs nothing. The element never reacts to touches.
class ThemeElement : public engine::Node {
public:
    static constexpr float kWidth = 180.0f;
    static constexpr float kHeight = 186.0f;

    // An element with nothing set.
    static ThemeElement* create();
    ~ThemeElement() override;

    // Shows `element` (1 to `count`) of `theme` on its first frame; the same theme and element
    // again changes nothing, not even the remembered count.
    void setInfo(int theme, int element, int count);
    // Loops the win animation from frame 1, calling `onLoop` at the end of every pass; returns
    // the seconds of one pass. With nothing loaded `onLoop` runs at once and 0 is returned.
    float play(const std::function<void()>& onLoop);
    // Back to the still first frame.
    void stop();

    int getThemeId() const { return themeId; }
    int getElementId() const { return elementId; }
    int getElementCount() const { return elementCount; }
    engine::Node* getAnimNode() const { return animNode.get(); }
    engine::Timeline* getAnimTimeline() const { return animTimeline.get(); }

    // The scene file of an element: "theme-%d-%d%s.csb" with the language suffix of the
    // theme's last three elements.
    static std::string fileNameFor(int theme, int element, int count);

private:
    ThemeElement() = default;
    void unload();

    int themeId = -1;
    int elementId = -1;
    int elementCount = 0;
    engine::RefPtr<engine::Node> animNode;
    engine::RefPtr<engine::Timeline> animTimeline;
};
