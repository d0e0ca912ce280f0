#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"
#include "lobby/CTLParent.h"
#include "lobby/CountUp.h"

namespace engine {
class CharMapLabel;
class ClippingNode;
class EventCustom;
class Label;
class ParticleSystem;
class ProgressTimer;
class PushButton;
class Sprite;
}  // namespace engine

// The top bar shared by the lobby, the slot game and the full-screen pages: the screen's
// background, the bar with its buttons, and the coins, level with experience bar, status
// level, month card and piggy bank kept in step with the player record through its events,
// every change animated. The host adds it as a child and may put its own content inside it.
// Every listener is bound to the node it updates, so all stop when the bar goes.
class CommonTopLayer : public engine::Layer {
public:
    static constexpr float kBarHeight = 80.0f;
    static constexpr const char* kName = "TopLayer";
    static constexpr const char* kCoinAddKey = "CoinAdd";
    static constexpr const char* kExpAddKey = "ExpAdd";
    static constexpr const char* kTimeCountKey = "TimeCount";
    // Node names, paths below the bar ("Bar/CoinButton").
    static constexpr const char* kBarName = "Bar";
    static constexpr const char* kBackName = "BackButton";
    static constexpr const char* kNetworkName = "Network";
    static constexpr const char* kMonthName = "MonthButton";
    static constexpr const char* kBankName = "BankButton";
    static constexpr const char* kSettingName = "SettingButton";
    static constexpr const char* kStatusName = "StatusButton";
    static constexpr const char* kCoinName = "CoinButton";
    static constexpr const char* kLevelName = "LevelButton";
    static constexpr const char* kContentName = "Content";
    static constexpr const char* kFillName = "ExpFill";

    static CommonTopLayer* create(CTLParent parent, bool withBackground);

    using engine::Layer::init;
    bool init(CTLParent parent, bool withBackground);

    float getBarHeight() const { return kBarHeight; }
    CTLParent getParentKind() const { return parentKind_; }
    engine::Node* getBar() const { return bar_; }
    engine::Label* getCoinLabel() const { return coinLabel_; }
    engine::Sprite* getCoinIcon() const { return coinIcon_; }
    engine::CharMapLabel* getLevelLabel() const { return levelLabel_; }
    engine::ProgressTimer* getExpBar() const { return expBar_; }
    engine::Sprite* getStatusPicture() const { return statusPicture_; }
    engine::Node* getMonthContent() const { return monthContent_; }
    engine::Node* getPiggyContent() const { return piggyContent_; }

    // Places the coin flight's landing point on the coin icon once the bar is in its tree.
    void onEnter() override;

    void backBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void monthBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void bankBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void settingBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void statusLevelBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void coinBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void levelBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

private:
    using Handler = void (CommonTopLayer::*)(engine::Ref*, engine::Control::EventType);
    // The leading particle and clip of the experience bar while it fills.
    struct Fill {
        engine::ClippingNode* clip = nullptr;
        engine::Node* stencil = nullptr;
        engine::ParticleSystem* edge = nullptr;
    };

    void addBackground(bool withBackground);
    void addBar();
    void addLeftItem();
    engine::PushButton* addSquareButton(const char* name, float x, const char* pressedFrame,
                                        Handler handler);
    void addStatusButton(float x);
    engine::PushButton* addWideButton(const char* name, float x, Handler handler);
    void addCoinButton(float x);
    void addLevelButton(float x);
    void swallowEveryTouch();
    void listen(const char* event, engine::Node* node,
                void (CommonTopLayer::*handler)(const std::string&));
    void updateNetwork();

    void vipInfoChanged(const std::string& payload);
    void bankActivated(const std::string& payload);
    void statusLevelChanged(const std::string& payload);
    void coinChanged(const std::string& payload);
    void expChanged(const std::string& payload);

    void showCoins(double coins);
    void fitCoinLabel();
    void playCoinBurst();
    void showLevel(unsigned level);
    void countExpGain(float target);
    void countLevelUp();
    // Steps the bar with `expCount_` every 1/30 s under "ExpAdd", then runs `done`.
    void countExp(std::function<void()> done);
    void buildFill();
    void resizeFill();
    void removeFill();
    void flashLevelUp();
    void openLevelUp();
    // A page's bar animates a gain as the scene's own bar does, but only the scene's bar sounds
    // it, so that a gain is heard once.
    void playGainEffect(const char* effect, float volume) const;
    bool isSceneHosted() const { return parentKind_ != CTLParentLayer; }

    CTLParent parentKind_ = CTLParentMenu;
    float gap_ = 0.0f;
    float wideWidth_ = 0.0f;
    // Children of the bar's tree: the tree keeps them alive.
    engine::Node* bar_ = nullptr;
    engine::Sprite* network_ = nullptr;
    engine::Node* monthContent_ = nullptr;
    engine::Node* piggyContent_ = nullptr;
    engine::PushButton* statusButton_ = nullptr;
    engine::Sprite* statusPicture_ = nullptr;
    engine::PushButton* coinButton_ = nullptr;
    engine::Sprite* coinIcon_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    engine::PushButton* levelButton_ = nullptr;
    engine::Sprite* levelIcon_ = nullptr;
    engine::CharMapLabel* levelLabel_ = nullptr;
    engine::Node* expBackground_ = nullptr;
    engine::ProgressTimer* expBar_ = nullptr;
    Fill fill_;

    double shownCoins_ = 0.0;
    CountUp coinCount_{0.0, 0.0, 1};
    CountUp expCount_{0.0, 0.0, 1};
    // What the month card and the piggy show, so that an unchanged record rebuilds nothing.
    std::optional<std::string> shownVipInfo_;
    std::optional<bool> shownBankActive_;
};
