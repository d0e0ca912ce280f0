/*
 * Runs the bonus game on screen: it lays out the ring, bars and buttons, passes touches to game_,
 * sends plays to the server and shows the results. A play goes from goplay() through sendPlay() to
 * answered(), which hands the outcome to game_. frame() then moves the light until game_ yields a
 * settlement, and settled() marks the box and starts the next free play or closes the round. game_
 * owns the rules and the chips; the layer owns nodes, timers, sounds and the round's win. A failed
 * or late play ends in abort(), and the next goplay() reloads the state first.
 */
#include "game/BonusLayer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "device/AudioEngine.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/PushButton.h"
#include "game/BonusAnswerReader.h"
#include "game/BonusHelpLayer.h"
#include "game/BonusPlayStamp.h"
#include "game/BonusResultLayer.h"
#include "game/Theme.h"
#include "lobby/NodeFactory.h"
#include "lobby/TimelineNodes.h"
#include "net/InfoUtils.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

using Event = engine::Control::EventType;

constexpr const char* kSheet = "texturebonus.plist";
constexpr const char* kGameBackground = "sgame-bg.jpg";
constexpr const char* kClickChild = "click";
constexpr const char* kTimeOutKey = "TimeOutCount";
constexpr const char* kRunningKey = "LightRunning";
constexpr const char* kTouchHoldKey = "TouchHold";
constexpr const char* kAutoChangeKey = "AutoChange";
constexpr const char* kWaitFinalKey = "WaitFinal";
// Runs from lowest to highest while the bars run the other way: buildBars() reads it from the end,
// so bar 0 shows x120 and bar 7 shows x5.
constexpr const char* kMultipliers[BonusBars::kBars] = {"5",  "10", "15", "20",
                                                        "20", "30", "40", "120"};
// releaseResources() unloads effects by this list, so an effect newly played by the layer has to
// be added here too. The numbered start sounds are unloaded separately.
constexpr const char* kEffects[] = {"bonus_betadd",   "bonus_betmin", "bonus_spin_move",
                                    "bonus_spin_end", "bonus_lucky",  "bonus_win"};
constexpr int kStartSounds = 8;
constexpr int kMoveSoundFrames = 12;
constexpr float kEndSoundSeconds = 1.5f;
constexpr float kRepeatSeconds = 0.125f;
constexpr float kRepeatDelay = 0.01f;
constexpr float kHoldSeconds = 1.0f;
constexpr float kStripPulseSeconds = 0.5f;
constexpr std::uint8_t kStripDimOpacity = 77;
// Shared by both particle systems of the strip, so stopStripLight() can find them without the
// layer keeping pointers.
constexpr int kStripParticleTag = 0x5347;
constexpr float kStripParticleOffset = 300.0f;
constexpr float kStripParticleY = -236.0f;
constexpr int kLuckyMarkers = 6;
constexpr engine::Color4B kGold{255, 215, 0, 255};
constexpr engine::Color3B kPressedTint{128, 128, 128};

void play(const char* effect) {
    AudioEngine::playEffect(effect, 1.0f, false);
}

void showMessage(const std::string& key) {
    MessageBox::show(NodeFactory::text(key), MessageBox::kRefusalSeconds, nullptr);
}

// Wraps a running index onto the numbered sounds: 0 gives bonus_spin_1, 7 gives bonus_spin_8 and 8
// gives bonus_spin_1 again.
std::string startSoundName(int index) {
    return NodeFactory::numbered("bonus_spin_%d", index % kStartSounds + 1);
}

}  // namespace

BonusLayer* BonusLayer::create(BonusInfo info) {
    return engine::createAutoreleased<BonusLayer>(std::move(info));
}

bool BonusLayer::init(BonusInfo info) {
    if (!engine::LayerColor::init({0, 0, 0, 255})) {
        return false;
    }
    setName(kName);
    gid_ = info.gid;
    bet_ = info.bbet;
    // Only stored here. Resuming starts a play at once, which needs the connection and the frame
    // schedule that onEnter() sets up.
    elems_ = info.belems;
    game_ = BonusGame(info);
    // The frames must be in the cache before buildBoard() makes sprites from them.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        NodeFactory::numbered("texturetheme%d.plist", gid_));
    buildBoard();
    swallowEveryTouch(*this);
    refreshLabels();
    // Comes after buildBoard() because the help points at a bar, the go button, a ring box and the
    // chips read-out.
    showFirstVisitHelp();
    return true;
}

void BonusLayer::buildBoard() {
    const engine::Size size = getContentSize();
    engine::Sprite* background = engine::Sprite::create(Theme::getSpriteFileNameForBonusBG(gid_));
    if (background != nullptr) {
        const engine::Size picture = background->getContentSize();
        // The larger ratio makes the picture cover the layer and overflow on the other axis: a
        // 1000x720 picture on a 1280x720 layer is scaled by 1.28, not 1.
        background->setScale(std::max(size.width / picture.width, size.height / picture.height));
        background->setPosition(size.width / 2.0f, size.height / 2.0f);
        addChild(background);
    }
    // This sprite is only measured, never added. The step is one less than its width, so
    // neighbouring boxes overlap by one unit and no gap shows between them.
    engine::Sprite* box = NodeFactory::sprite(BonusRing::frameName(gid_));
    const float step = box->getContentSize().width - 1.0f;
    const float ringHalf = step * BonusRing::kCells / 2.0f;
    const engine::Vec2 centre{ringHalf + 20.0f, size.height / 2.0f};
    boxPositions_ = BonusRing::positions(centre, step);
    BonusRing::build(*this, boxPositions_, gid_);

    stripLight_ = NodeFactory::sprite("sgame-slot-light.png");
    stripLight_->setPosition(centre.x, centre.y);
    // Stretched to the inside of the ring: the full row of cells less one box at each end.
    stripLight_->setScale((step * (BonusRing::kCells - 2)) / stripLight_->getContentSize().width);
    addChild(stripLight_);
    currentWinLabel_ = NodeFactory::label("0", 72.0f, SystemFontWeight::Semibold);
    currentWinLabel_->setName(kCurrentWinName);
    currentWinLabel_->setTextColor(kGold);
    currentWinLabel_->setPosition(centre.x, centre.y + step);
    addChild(currentWinLabel_);

    light_ = NodeFactory::sprite("sgame-box-light.png");
    light_->setName(kLightName);
    // The tag repeats the box index of the light; frame() and onEnter() change tag and position
    // together.
    light_->setTag(game_.lightBox());
    light_->setPosition(boxPositions_[static_cast<std::size_t>(game_.lightBox())]);
    light_->setVisible(false);
    addChild(light_, 2);

    // The panel takes what is left to the right of the ring, and its titles, read-outs and buttons
    // are placed from its middle.
    const float panelLeft = centre.x + ringHalf + 20.0f;
    const float panelCentre = (panelLeft + size.width) / 2.0f;
    engine::Label* chipsTitle = NodeFactory::label(NodeFactory::text("BonusChips"), 30.0f);
    chipsTitle->setPosition(panelCentre - 150.0f, size.height - 60.0f);
    addChild(chipsTitle);
    chipsLabel_ = NodeFactory::digits("0", "sgame-chips-digit.png", 30, 40);
    chipsLabel_->setName(kChipsLabelName);
    chipsLabel_->setPosition(panelCentre - 150.0f, size.height - 110.0f);
    addChild(chipsLabel_);
    engine::Label* winTitle = NodeFactory::label(NodeFactory::text("BonusWin"), 30.0f);
    winTitle->setPosition(panelCentre + 100.0f, size.height - 60.0f);
    addChild(winTitle);
    winLabel_ = NodeFactory::label("0", 40.0f, SystemFontWeight::Semibold);
    winLabel_->setName(kWinLabelName);
    winLabel_->setTextColor(kGold);
    winLabel_->setPosition(panelCentre + 100.0f, size.height - 110.0f);
    addChild(winLabel_);
    buildBars(panelLeft, 190.0f);
    buildButtons(panelCentre);
}

// Places the bars in two rows of four, bars 0 to 3 above and 4 to 7 below, with each row centred
// in the free width. For a width of 640 and bars 130 wide the pitch is min(160, 146) = 146 and the
// row 584, which leaves 28 on each side; bar 5, in column 1, is centred at left + 28 + 219 = left
// + 247.
void BonusLayer::buildBars(float left, float bottom) {
    const float width = getContentSize().width - left - 20.0f;
    constexpr int kPerRow = BonusBars::kBars / 2;
    for (int bar = 0; bar < BonusBars::kBars; ++bar) {
        engine::PushButton* button = addButton(NodeFactory::numbered("sgame-bar%d.png", bar),
                                               NodeFactory::numbered("sgame-bar%d-click.png", bar),
                                               BonusGame::kFirstBarTag + bar, nullptr);
        button->setName(NodeFactory::numbered(kBarName, bar));
        const engine::Size barSize = button->getContentSize();
        const float pitch = std::min(width / kPerRow, barSize.width + 16.0f);
        const float rowWidth = pitch * kPerRow;
        button->setPosition(
            left + (width - rowWidth) / 2.0f + pitch * (bar % kPerRow + 0.5f),
            bottom + (bar < kPerRow ? barSize.height + 14.0f : 0.0f) + barSize.height / 2.0f);
        engine::Label* multiplier =
            NodeFactory::label(std::string("x") + kMultipliers[BonusBars::kBars - 1 - bar], 26.0f,
                               SystemFontWeight::Semibold);
        multiplier->setPosition(barSize.width / 2.0f, barSize.height * 0.78f);
        button->addChild(multiplier);
        engine::CharMapLabel* chips = NodeFactory::digits("0", "sgame-bar-digit.png", 22, 28);
        chips->setName(kBarLabelName);
        chips->setPosition(barSize.width / 2.0f, barSize.height * 0.3f);
        // refreshLabels() shows the count once the bar holds a chip.
        chips->setVisible(false);
        button->addChild(chips);
        barButtons_[static_cast<std::size_t>(bar)] = button;
        barLabels_[static_cast<std::size_t>(bar)] = chips;
    }
}

void BonusLayer::buildButtons(float centreX) {
    const engine::Size size = getContentSize();
    allMinusButton_ = addButton("sgame-blue.png", "", BonusGame::kAllMinusTag, kAllMinusName);
    allMinusButton_->setPosition(centreX - 180.0f, 95.0f);
    goButton_ = addButton("sgame-red.png", "sgame-red-click.png", BonusGame::kGoTag, kGoName);
    goButton_->setPosition(centreX, 95.0f);
    allPlusButton_ = addButton("sgame-blue.png", "", BonusGame::kAllPlusTag, kAllPlusName);
    allPlusButton_->setPosition(centreX + 180.0f, 95.0f);
    for (auto [button, sign] : {std::pair{allMinusButton_, "-"}, std::pair{allPlusButton_, "+"}}) {
        // Above the pressed look, which darkens the face only.
        engine::Label* label = NodeFactory::label(sign, 56.0f, SystemFontWeight::Semibold);
        label->setPosition(button->getContentSize().width / 2.0f,
                           button->getContentSize().height / 2.0f);
        button->addChild(label, 2);
    }

    engine::PushButton* help = NodeFactory::button({70.0f, 70.0f});
    help->setName(kHelpName);
    help->addChild(NodeFactory::sprite("sgame-help.png"));
    // Places the picture just added, which is the last child at this point.
    help->getChildren().back().get()->setPosition(35.0f, 35.0f);
    help->setPosition(size.width - 150.0f, size.height - 50.0f);
    help->addTargetWithActionForControlEvents(
        this, [this](engine::Control* sender, Event event) { helpBtnTouchUpInside(sender, event); },
        Event::TouchUpInside);
    addChild(help, 3);
    engine::Sprite* closePicture = NodeFactory::sprite("window-spin-close2.png");
    engine::PushButton* close = NodeFactory::button(closePicture->getContentSize());
    close->setName(kCloseName);
    closePicture->setPosition(closePicture->getContentSize().width / 2.0f,
                              closePicture->getContentSize().height / 2.0f);
    close->addChild(closePicture);
    close->setPosition(size.width - 50.0f, size.height - 50.0f);
    close->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, Event event) { closeBtnTouchUpInside(sender, event); },
        Event::TouchUpInside);
    addChild(close, 3);
}

// Makes a button whose tag decides what funcBtnTouch() does with it. The pressed look is a hidden
// child found by name, so press and release only switch its visibility. `name` may be null; the
// caller then names the button itself, as buildBars() does.
engine::PushButton* BonusLayer::addButton(const std::string& picture, const std::string& pressed,
                                          int tag, const char* name) {
    engine::Sprite* face = NodeFactory::sprite(picture);
    const engine::Size faceSize = face->getContentSize();
    engine::PushButton* button = NodeFactory::button(faceSize);
    face->setPosition(faceSize.width / 2.0f, faceSize.height / 2.0f);
    button->addChild(face);
    // The pressed look: its own picture, or the same picture darkened.
    engine::Sprite* click = NodeFactory::sprite(pressed.empty() ? picture : pressed);
    if (pressed.empty()) {
        click->setColor(kPressedTint);
    }
    click->setName(kClickChild);
    click->setPosition(faceSize.width / 2.0f, faceSize.height / 2.0f);
    click->setVisible(false);
    button->addChild(click, 1);
    button->setTag(tag);
    if (name != nullptr) {
        button->setName(name);
    }
    // Every way a touch can end is registered, not just the release inside, because each of them
    // must hide the pressed look and stop the hold timers.
    button->addTargetWithActionForControlEvents(
        this, [this](engine::Control* sender, Event event) { funcBtnTouch(sender, event); },
        Event::TouchDown | Event::TouchUpInside | Event::TouchUpOutside | Event::TouchCancel);
    addChild(button, 1);
    return button;
}

// Claims any touch that reaches `node`, so that it does not go on to what lies beneath. Used for
// the layer itself and for the guard in settled().
void BonusLayer::swallowEveryTouch(engine::Node& node) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, &node);
}

void BonusLayer::showFirstVisitHelp() {
    InfoUtils& store = *InfoUtils::getInstance();
    const std::string group(InfoUtils::kPlayerGroup);
    if (!store.stringForKey(group, kFirstVisitKey).empty()) {
        return;
    }
    // The mark is written before the help opens, so the help comes up by itself only once per
    // stored player group. Any non-empty text counts as the mark; the time is just its content.
    store.setStringForKey(group, kFirstVisitKey, std::to_string(Server::getServerTime()));
    // A null sender means no tap took place, and the click sound is left out.
    helpBtnTouchUpInside(nullptr, Event::TouchUpInside);
}

void BonusLayer::onEnter() {
    engine::LayerColor::onEnter();
    hold_.raise();
    if (hold_.isHolding()) {
        AudioEngine::stopBackgroundMusic(false);
        AudioEngine::stopAllEffects();
    }
    connection_.enter();
    // Scheduled before the resume below, since a play that starts there is moved on by frame().
    schedule([this](float dt) { frame(dt); }, kRunningKey);
    // resume() refuses a stake it cannot read or one with no free play due; the layer then simply
    // waits for the player.
    if (!elems_.empty() && game_.resume(elems_)) {
        refreshLabels();
        light_->setTag(game_.lightBox());
        light_->setPosition(boxPositions_[static_cast<std::size_t>(game_.lightBox())]);
        // The marker is placed where the light node stands, so the light has to be moved to its
        // box first.
        addMarkers({game_.lightBox(), 1, 0, false});
        goplay();
    }
    // Cleared whether or not the resume worked, so that entering again does not replay the same
    // stake.
    elems_.clear();
}

void BonusLayer::onExit() {
    connection_.leave();
    hold_.release();
    releaseResources();
    engine::LayerColor::onExit();
}

// Handles the bars, all-minus, all-plus and go. A short press acts once, on release inside the
// button; a chip button held for a second starts repeating instead. Go never repeats and acts only
// on release.
void BonusLayer::funcBtnTouch(engine::Ref* sender, engine::Control::EventType event) {
    auto* button = dynamic_cast<engine::PushButton*>(sender);
    if (button == nullptr) {
        return;
    }
    engine::Node* click = button->getChildByName(kClickChild);
    const int tag = button->getTag();
    if (event == Event::TouchDown) {
        if (click != nullptr) {
            click->setVisible(true);
        }
        if (tag != BonusGame::kGoTag) {
            // Two timers in a row: the first waits out the hold, the second repeats the change
            // until betClick() reports that nothing moved. Holding for 2 seconds gives about eight
            // changes, the first at 1.01 s and then one every 0.125 s.
            button->scheduleOnce(
                [this, button, tag](float) {
                    button->schedule(
                        [this, button, tag](float) {
                            if (!betClick(tag)) {
                                button->unschedule(kAutoChangeKey);
                            }
                        },
                        kRepeatSeconds, engine::Scheduler::kRepeatForever, kRepeatDelay,
                        kAutoChangeKey);
                },
                kHoldSeconds, kTouchHoldKey);
        }
        return;
    }
    if (click != nullptr) {
        click->setVisible(false);
    }
    // A hold timer still pending means the press was short. Once it has fired, the repeats have
    // done the work, and the release must not add another change.
    if (button->isScheduled(kTouchHoldKey) || tag == BonusGame::kGoTag) {
        button->unschedule(kTouchHoldKey);
        if (event == Event::TouchUpInside) {
            if (tag == BonusGame::kGoTag) {
                CommonUtils::playClickSound();
                goplay();
            } else {
                betClick(tag);
            }
        }
    }
    // Runs for every kind of release; without it the chips would go on changing after the finger
    // has left.
    button->unschedule(kAutoChangeKey);
}

// Returns whether any chip moved, which is what keeps a held button repeating. One click on
// all-plus can move chips on some bars and still report that none are left.
bool BonusLayer::betClick(int tag) {
    const BonusGame::Click click = game_.betClick(tag);
    if (click.noChipsLeft) {
        showMessage("BonusCapitalLess");
    }
    if (click.sound != BonusGame::ClickSound::None) {
        CommonUtils::playClickSound();
        play(click.sound == BonusGame::ClickSound::BetAdd ? "bonus_betadd" : "bonus_betmin");
    }
    refreshLabels();
    return click.moved;
}

// Starts the next play, paid or free as game_ decides. The server time and the login are checked
// before game_.start(), so a refusal here leaves the chips and the free plays as they were. Called
// by the go button, by a resume, after a reload and by settled() for each free play.
void BonusLayer::goplay() {
    if (Server::getServerTime() <= 0) {
        showMessage("NeedServer");
        return;
    }
    if (Server::getIDCode().empty()) {
        showMessage("NeedLogin");
        return;
    }
    BonusGame::Play play;
    switch (game_.start(play)) {
        case BonusGame::StartResult::EmptyStake:
            showMessage("BonusBetEmpty");
            return;
        case BonusGame::StartResult::Busy:
            // A play is already running; the extra request is dropped without a message.
            return;
        case BonusGame::StartResult::ReloadFirst:
            reloadThenPlay();
            return;
        case BonusGame::StartResult::Started:
            break;
    }
    setControlsEnabled(false);
    // Only a paid play opens a new round. Free plays keep the win and the markers, so prizes of 0,
    // 40 and 20 over one paid and two free plays show as 60.
    if (!play.free) {
        currentWin_ = 0;
        for (engine::Node* marker : markers_) {
            marker->removeFromParent();
        }
        markers_.clear();
        refreshLabels();
    }
    startStripLight();
    // Limits the wait for the answer, not the run of the light: answered() cancels it as soon as
    // the outcome is accepted.
    scheduleOnce([this](float) { abort("SpinTimeOut"); }, kTimeOutSeconds, kTimeOutKey);
    startSoundId_ = AudioEngine::playEffect(startSoundName(spinSoundIndex_++).c_str(), 1.0f, false);
    // 0 while the start sound plays, 1 once the move sound has replaced it, 2 after the end sound.
    // Both sound fields must be reset for each play, or the end sound would be missing from the
    // next one.
    soundStage_ = 0;
    stopping_ = false;
    light_->setVisible(true);
    sendPlay(play);
}

void BonusLayer::sendPlay(const BonusGame::Play& play) {
    // The same values go into the request and, by copy, into the callback, so that readPlay() can
    // hold the answer against exactly what was sent.
    const AnswerEcho::Sent sent{Server::getIDCode(),
                                BonusPlayStamp::next(engine::UnixClock::current().nowSeconds())};
    connection_.send("bonus",
                     {{"uid", sent.idCode},
                      {"game", std::to_string(gid_)},
                      {"elems", play.elems},
                      {"fs", play.free ? "1" : "0"},
                      {"lt", std::to_string(sent.lt)}},
                     {},
                     [this, number = play.number, sent](const ScreenConnection::Answer& answer) {
                         // The play number travels with the callback because another play may be
                         // running by the time the answer comes.
                         answered(number, answer, sent);
                     });
}

// Fetches the server's state after an aborted play and then goes back to goplay().
void BonusLayer::reloadThenPlay() {
    connection_.send(
        "loadscatterandbonus", {{"me", Server::getIDCode()}, {"game", std::to_string(gid_)}},
        {.waitMask = true}, [this](const ScreenConnection::Answer& answer) {
            if (!answer) {
                // game_ is left untouched, so it still asks for a reload and the next press of go
                // tries again.
                showMessage("LoadInfoFailed");
                return;
            }
            const std::optional<BonusInfo> info = BonusAnswerReader::readPending(answer, gid_);
            if (!info) {
                // The server ended the game (its free plays played out): the
                // record's reload pays it, and the layer goes.
                finish(false);
                return;
            }
            game_.reload(*info);
            refreshLabels();
            goplay();
        });
}

// Takes the answer of one play, which may arrive after that play has ended. An outcome is only
// handed to game_ here; prize and markers wait until the light has arrived.
void BonusLayer::answered(std::uint64_t play, const ScreenConnection::Answer& answer,
                          const AnswerEcho::Sent& sent) {
    const BonusAnswerReader::PlayAnswer read =
        BonusAnswerReader::readPlay(answer, sent, engine::UnixClock::current().nowSeconds());
    if (read.verdict == BonusAnswerReader::Verdict::Played) {
        // receive() refuses an outcome for any play but the running one. In that case the timer is
        // left alone, since it may belong to a newer play.
        if (game_.receive(play, read.outcome)) {
            unschedule(kTimeOutKey);
        }
        return;
    }
    // A late failure must not abort the play that runs now.
    if (!game_.isCurrentPlay(play)) {
        return;
    }
    abort(read.verdict == BonusAnswerReader::Verdict::Failed ? "LoadInfoFailed" : "SpinFailed");
}

// Moves the light by one frame and, when game_ has settled the play, shows the result in the same
// frame.
void BonusLayer::frame(float dt) {
    if (game_.lightState() == BonusGame::kIdle) {
        return;
    }
    const bool stepped = game_.advance(dt);
    if (stepped) {
        light_->setTag(game_.lightBox());
        light_->setPosition(boxPositions_[static_cast<std::size_t>(game_.lightBox())]);
    }
    // Must come before settled(), which may start a free play and reset the sound state that this
    // frame still needs.
    playStepSounds(stepped);
    if (std::optional<BonusGame::Settlement> settlement = game_.takeSettlement()) {
        settled(*settlement);
    }
}

// Called on every frame of a run, stepped or not. While the light runs freely, sounds follow its
// boxes; while it stops, they follow frames and the time left.
void BonusLayer::playStepSounds(bool stepped) {
    if (game_.lightState() != BonusGame::kStopping) {
        // True twice a lap, at box 0 and at the box half a lap on. The first hit also cuts off the
        // start sound.
        if (stepped && game_.lightBox() % (BonusRing::kBoxes / 2) == 0) {
            if (soundStage_ == 0) {
                soundStage_ = 1;
                AudioEngine::stopEffect(startSoundId_);
            }
            play("bonus_spin_move");
        }
        return;
    }
    if (!stopping_) {
        stopping_ = true;
        // Set once when stopping begins, then raised once a frame, with a sound at each multiple
        // of 12. Starting from box 7, the first sound comes on the fifth frame and then every
        // twelfth.
        moveSoundCounter_ = game_.lightBox();
    }
    if (game_.light().remainingStopSeconds() > kEndSoundSeconds) {
        if (++moveSoundCounter_ % kMoveSoundFrames == 0) {
            play("bonus_spin_move");
        }
    } else if (soundStage_ < 2) {
        // The stage makes the end sound play once, although this branch is reached on each of the
        // last frames.
        soundStage_ = 2;
        play("bonus_spin_end");
    }
}

// Shows a settled play and decides what follows: the next free play, the end of the game or
// waiting for the player.
void BonusLayer::settled(const BonusGame::Settlement& settlement) {
    currentWin_ += settlement.outcome.prize;
    // Before goplay() below, which disables the controls and lights the strip again. If goplay()
    // is refused, go is left enabled, and the strip never collects a second pair of particles.
    recovery();
    addMarkers(settlement.outcome);
    refreshLabels();
    // Returns before the trimming below, so the oldest marker stays for as long as free plays
    // follow.
    if (settlement.playsOn) {
        goplay();
        return;
    }
    // At the end of a chain the oldest marker goes and the later ones stay: a lucky box followed
    // by two free plays leaves the markers numbered 1 and 2. A single marker is kept.
    if (markers_.size() >= 2) {
        markers_.front()->removeFromParent();
        markers_.erase(markers_.begin());
    }
    if (settlement.final) {
        // recovery() has just enabled the buttons. This clear layer lies above them, and above
        // help and close, so that nothing can be pressed while the final wait runs.
        engine::LayerColor* guard = engine::LayerColor::create({0, 0, 0, 0});
        guard->setName(kFinalGuardName);
        swallowEveryTouch(*guard);
        addChild(guard, 10);
        scheduleOnce([this](float) { finish(true); }, kFinalWaitSeconds, kWaitFinalKey);
    }
}

// Marks the box under the light, so it has to be called before the light moves on. A plain play
// with no marker before it gets no numbered marker, only the win effect if there is a prize.
void BonusLayer::addMarkers(const BonusOutcome& outcome) {
    const engine::Vec2 at = light_->getPosition();
    engine::Node* numbered = nullptr;
    if (outcome.free < 1 && !markers_.empty()) {
        // The first marker is not counted: one marker gives number 1, two give 2, and seven start
        // over at 1 because there are six pictures.
        const int number = static_cast<int>((markers_.size() - 1) % kLuckyMarkers) + 1;
        numbered = NodeFactory::sprite(NodeFactory::numbered("sgame-lucky-light%d.png", number));
        numbered->setPosition(at);
        addChild(numbered, 1);
        markers_.push_back(numbered);
    } else if (outcome.free >= 1) {
        play("bonus_lucky");
        const TimelineNodes::Loaded lucky = TimelineNodes::load("lucky-light.csb");
        if (lucky.node != nullptr) {
            lucky.node->setPosition(at);
            lucky.timeline->gotoFrameAndPlay(0, true);
            addChild(lucky.node, 1);
            markers_.push_back(lucky.node);
        }
    }
    if (outcome.prize <= 0) {
        return;
    }
    play("bonus_win");
    const TimelineNodes::Loaded win = TimelineNodes::load("box-win.csb");
    if (win.node == nullptr) {
        return;
    }
    // front() must not be called on an empty list of children.
    if (!win.node->getChildren().empty()) {
        if (auto* emitter =
                dynamic_cast<engine::ParticleSystem*>(win.node->getChildren().front().get())) {
            emitter->setPositionType(engine::ParticleConfig::PositionType::Free);
        }
    }
    win.timeline->gotoFrameAndPlay(0, true);
    // As a child of the numbered marker the effect is placed in that marker's own coordinates and
    // goes away with it, so it gets no entry in markers_. Without a numbered marker it stands on
    // the layer and needs its own entry.
    if (numbered != nullptr) {
        const engine::Size size = numbered->getContentSize();
        win.node->setPosition(size.width / 2.0f, size.height / 2.0f);
        numbered->addChild(win.node);
        return;
    }
    win.node->setPosition(at);
    addChild(win.node, 1);
    markers_.push_back(win.node);
}

// Reloads the player's info, then shows the result or just removes the layer. Whether the reload
// succeeded is not looked at, so the player gets out of the game either way.
void BonusLayer::finish(bool showResult) {
    // Held by the callback, so the layer still exists when the reload answers, even if it has been
    // closed by then.
    engine::RefPtr<BonusLayer> self(this);
    Server::loadInfo(
        [self, showResult](bool) {
            // No parent means the layer was taken off the screen during the reload, and there is
            // nothing left to show or remove.
            if (self->getParent() == nullptr) {
                return;
            }
            if (!showResult) {
                self->removeFromParent();
                return;
            }
            BonusResultLayer* result = BonusResultLayer::create(self->game_.totalWin(), self->bet_);
            if (result != nullptr) {
                self->addChild(result, 20);
            }
        },
        true);
}

// Ends the running play with a message, from the timer or from a bad answer. The chips stay on the
// bars, so the labels need no refresh; game_ then demands a reload before another play.
void BonusLayer::abort(const std::string& messageKey) {
    unschedule(kTimeOutKey);
    showMessage(messageKey);
    light_->setVisible(true);
    game_.abort();
    recovery();
}

void BonusLayer::recovery() {
    setControlsEnabled(true);
    stopStripLight();
}

// Covers the buttons that change the stake or start a play. Help and close are left out and keep
// working while the light runs.
void BonusLayer::setControlsEnabled(bool enabled) {
    for (engine::PushButton* button : {goButton_, allMinusButton_, allPlusButton_}) {
        button->setEnabled(enabled);
    }
    for (engine::PushButton* button : barButtons_) {
        button->setEnabled(enabled);
    }
}

void BonusLayer::startStripLight() {
    stripLight_->stopAllActions();
    // Fades down to 77 of 255, about 30 percent, and back, one second for a full pulse.
    stripLight_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(kStripPulseSeconds, kStripDimOpacity),
                                 engine::FadeTo::create(kStripPulseSeconds, 255))));
    // The particles are children of the strip, so they are placed in its own coordinates, 300 to
    // each side of its middle, and share its scale.
    const float middle = stripLight_->getContentSize().width / 2.0f;
    for (const float offset : {-kStripParticleOffset, kStripParticleOffset}) {
        if (engine::ParticleSystem* particles =
                NodeFactory::particles("sgame-particle-light1.plist")) {
            particles->setTag(kStripParticleTag);
            particles->setPosition(middle + offset, kStripParticleY);
            stripLight_->addChild(particles);
        }
    }
}

void BonusLayer::stopStripLight() {
    stripLight_->stopAllActions();
    // The fade may have been stopped halfway, so full opacity is set again.
    stripLight_->setOpacity(255);
    // getChildByTag() gives one child at a time, and removing it lets the next search find the
    // other; the loop ends when none is left.
    while (engine::Node* particles = stripLight_->getChildByTag(kStripParticleTag)) {
        particles->removeFromParent();
    }
}

// Copies the numbers of game_ and the round's win onto the screen. Nothing calls it by itself, so
// each change of chips or wins has to be followed by it.
void BonusLayer::refreshLabels() {
    chipsLabel_->setString(std::to_string(game_.capital()));
    winLabel_->setString(std::to_string(game_.totalWin()));
    currentWinLabel_->setString(std::to_string(currentWin_));
    for (int bar = 0; bar < BonusBars::kBars; ++bar) {
        engine::CharMapLabel* label = barLabels_[static_cast<std::size_t>(bar)];
        const int chips = game_.bars().chipsOn(bar);
        label->setString(std::to_string(chips));
        label->setVisible(chips > 0);
    }
}

void BonusLayer::helpBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType) {
    if (sender != nullptr) {
        CommonUtils::playClickSound();
    }
    // At most one help overlay at a time, found by its name.
    if (getChildByName(kHelpOverlayName) != nullptr) {
        return;
    }
    // The order has to match the help texts: bar, go, lucky box, chips. All four points are in
    // this layer's coordinates, as the help becomes its child.
    BonusHelpLayer* help =
        BonusHelpLayer::create({barButtons_[0]->getPosition(), goButton_->getPosition(),
                                boxPositions_[5], chipsLabel_->getPosition()});
    help->setName(kHelpOverlayName);
    addChild(help, 15);
}

void BonusLayer::closeBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    CommonUtils::playClickSound();
    // Leaves without calling finish(), so neither a reload nor a result follows; onExit() does the
    // tidying up.
    removeFromParent();
}

// Gives back the layer's pictures and sounds. Called from onExit(), so it runs whichever way the
// layer leaves the screen.
void BonusLayer::releaseResources() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache& textures = *engine::TextureCache::getInstance();
    textures.removeTextureForKey(Theme::getSpriteFileNameForBonusBG(gid_));
    textures.removeTextureForKey(kGameBackground);
    for (const char* effect : kEffects) {
        AudioEngine::unloadEffect(effect);
    }
    // Indices 0 to 7 pass through the same name helper as in goplay(), so they cover exactly the
    // start sounds that can have been played.
    for (int start = 0; start < kStartSounds; ++start) {
        AudioEngine::unloadEffect(startSoundName(start).c_str());
    }
}
