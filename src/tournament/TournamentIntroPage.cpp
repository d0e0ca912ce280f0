/*
 * Builds the question and answer list in two passes. The first creates the nodes and sums their
 * heights, because positions are counted down from the top of a container whose height must be
 * known first. The second pass places the same nodes in the same order and puts them into the
 * scroll view.
 */
#include "tournament/TournamentIntroPage.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "device/LocalLanguage.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "ui/CommonUtils.h"

namespace {

constexpr float kTextSize = 30.0f;
constexpr float kQuestionX = 20.0f;
constexpr float kBulletX = 50.0f;
constexpr float kBulletGap = 8.0f;
constexpr float kLineGap = 25.0f;
constexpr float kEntryGap = 25.0f;
constexpr engine::Color3B kQuestionColour{153, 153, 153};
constexpr engine::Color4B kBoxColour{30, 30, 30, 255};

std::string regularFont() {
    return CommonUtils::getSystemFont(false, SystemFontWeight::Regular);
}

// Blank lines in the localized text are dropped, so they get no bullet and no gap.
std::vector<std::string> nonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The answer box of one entry, its lines laid out from its top.
engine::Node* answerBox(const std::string& answer, float width) {
    // Created to learn the bullet's width before the text is wrapped; without the picture the
    // width counts as 0 and the lines appear without bullets.
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("window-tour-point.png");
    const float bulletWidth = probe != nullptr ? probe->getContentSize().width : 0.0f;
    // The label starts at 50 + half a bullet + 8, so this width leaves 50 plus half a bullet free
    // at the right.
    const float textWidth = width - 100.0f - bulletWidth - kBulletGap;
    std::vector<engine::Label*> labels;
    // One gap above the first line and one below each: two lines of 36 give 25 + 61 + 61 = 147.
    float height = kLineGap;
    for (const std::string& line : nonEmptyLines(answer)) {
        engine::Label* label = engine::Label::createWithSystemFont(line, regularFont(), kTextSize);
        label->setWidth(textWidth);
        label->setHorizontalAlignment(engine::TextHAlignment::Left);
        label->setAnchorPoint({0.0f, 1.0f});
        labels.push_back(label);
        height += label->getContentSize().height + kLineGap;
    }
    engine::LayerColor* box = engine::LayerColor::create(kBoxColour, width, height);
    float top = height - kLineGap;
    for (engine::Label* label : labels) {
        const float lineHeight = label->getContentSize().height;
        if (engine::Sprite* bullet =
                engine::Sprite::createWithSpriteFrameName("window-tour-point.png")) {
            // Half a text size below the label's top, so the bullet stays beside the first line
            // when the text wraps.
            bullet->setPosition(kBulletX, top - kTextSize / 2.0f);
            box->addChild(bullet);
        }
        label->setPosition(kBulletX + bulletWidth / 2.0f + kBulletGap, top);
        box->addChild(label);
        top -= lineHeight + kLineGap;
    }
    return box;
}

}  // namespace

engine::ScrollView* TournamentIntroPage::create(const engine::Size& size) {
    LocalLanguage& language = *LocalLanguage::getInstance();
    std::vector<engine::Node*> parts;
    float height = 0.0f;
    for (int entry = 0; entry < kEntryCount; ++entry) {
        const std::string key = "TournamentFAQ_" + std::to_string(entry);
        engine::Label* question = engine::Label::createWithSystemFont(
            language.localizedString(key + "_0"), regularFont(), kTextSize);
        question->setTextColor(engine::Color4B(kQuestionColour, 255));
        question->setAnchorPoint({0.0f, 0.5f});
        engine::Node* answer = answerBox(language.localizedString(key + "_1"), size.width);
        parts.push_back(question);
        parts.push_back(answer);
        // Reserves 50 points of gaps per entry while the layout below uses 37.5 plus 25 at the
        // top, so with five entries the running top ends at 37.5 and no box falls below the
        // container.
        height +=
            question->getContentSize().height + answer->getContentSize().height + 2.0f * kEntryGap;
    }
    engine::ScrollView* view = engine::ScrollView::create(size);
    view->setName(kName);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    // Content shorter than the view is stretched to the view's height, so that it still starts at
    // the top.
    const float containerHeight = std::max(height, size.height);
    view->setContainerSize({size.width, containerHeight});
    float top = containerHeight - kEntryGap;
    for (engine::Node* part : parts) {
        const float partHeight = part->getContentSize().height;
        // The node type tells the two kinds of part apart: labels are questions, placed by their
        // vertical middle, and the others are answer boxes, placed by their bottom edge.
        if (dynamic_cast<engine::Label*>(part) != nullptr) {
            part->setPosition(kQuestionX, top - partHeight / 2.0f);
            top -= partHeight + kEntryGap / 2.0f;
        } else {
            part->setPosition(0.0f, top - partHeight);
            top -= partHeight + kEntryGap;
        }
        view->addChild(part);
    }
    // The first question lies at the container's upper end, which this offset brings into view.
    view->setContentOffset(view->minContainerOffset());
    return view;
}
