#pragma once

#include <functional>

#include "engine/scene/Node.h"

// The menu the spin button opens when held: 25, 50, 100, 200 spins and "UntilBonus". A choice
// starts the auto spin and closes the menu; a touch outside closes it.
class AutoSpinMenu : public engine::Node {
public:
    static constexpr const char* kName = "AutoSpinMenu";
    static constexpr int kEntries = 5;
    static constexpr float kWidth = 234.0f;
    static constexpr float kHeight = 393.0f;

    using Choice = std::function<void(int count)>;

    static AutoSpinMenu* create(Choice choose);
    bool init() override;

    // The spins of entry `index` (0 to 4): 25 times 2 to the index, the last "until bonus".
    static int countOf(int index);
    // The name of entry `index`'s button ("Auto25", ..., "AutoUntilBonus").
    static std::string entryName(int index);

private:
    explicit AutoSpinMenu(Choice choose) : choose_(std::move(choose)) {}
    void addEntry(int index);
    void closeOnTouchOutside();

    Choice choose_;
};
