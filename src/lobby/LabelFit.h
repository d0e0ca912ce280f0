#pragma once

namespace engine {
class Label;
}  // namespace engine

// Shrinks a label's system font one point at a time until it fits a width, but never below
// the smallest readable size: on a narrow screen the text may then stay wider than the space.
class LabelFit {
public:
    static constexpr float kMinimumFontSize = 10.0f;

    LabelFit() = delete;

    static void shrinkToWidth(engine::Label& label, float maxWidth);
};
