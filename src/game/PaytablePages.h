#pragma once

#include <string>
#include <vector>

#include "game/PaytableTheme.h"

namespace engine {
class Node;
}  // namespace engine

// The three pages of the paytable built into a content area: the pay values of the ordinary
// symbols, the special symbols with their rich texts, and the paylines.
class PaytablePages {
public:
    static constexpr int kScoring = 0;
    static constexpr int kSpecial = 1;
    static constexpr int kRule = 2;
    static constexpr int kPageCount = 3;
    static constexpr float kTileSize = 158.0f;
    static constexpr const char* kPanelName = "Panel%d";
    static constexpr const char* kTileName = "Line%d";
    static constexpr const char* kScrollName = "Lines";
    static constexpr const char* kIntroName = "Intro";

    PaytablePages() = delete;

    // The printed pay values of element `element`, from 5 of a kind down.
    static std::vector<std::string> payValues(int element);
    static void build(int page, engine::Node& content, const PaytableTheme& theme, float width);

private:
    static void buildScoring(engine::Node& content, const PaytableTheme& theme);
    static void buildSpecial(engine::Node& content, const PaytableTheme& theme, float width);
    static void buildRule(engine::Node& content, const PaytableTheme& theme, float width);
    static engine::Node* lineTile(int line);
};
