#pragma once

#include <vector>

#include "engine/scene/Scene.h"

class ThemeElement;

// One page with every reel symbol of all six themes, a row per theme, each playing its win
// animation in a loop: the tour's proof that every theme's element files, sheets and particles
// load. The element count of a theme is found from its files (the last, bonus symbol is the
// highest-numbered file with a language suffix).
class ThemeGalleryScene : public engine::Scene {
public:
    static constexpr int kMaxElements = 16;

    static ThemeGalleryScene* create();
    bool init() override;

    // The number of elements of `theme` whose files exist; 0 when there are none.
    static int elementCountOf(int theme);
    const std::vector<ThemeElement*>& getElements() const { return elements_; }

private:
    ThemeGalleryScene() = default;
    void addThemeRow(int theme, int row);

    std::vector<ThemeElement*> elements_;  // children of the scene
};
