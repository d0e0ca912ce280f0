#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LumoUtilsMethods.h"
#include "engine/director/Director.h"
#include "engine/platform/JavaBridge.h"
#include "engine/scene/Scene.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "tests/lifetimes/MobileIdProvider.h"
#include "tests/lifetimes/ScreenRequests.h"
#include "tests/support/LayerFixture.h"
#include "ui/CoinPackage.h"
#include "ui/MessageBox.h"
#include "ui/NetworkMask.h"

namespace {

// When the player leaves the screen, counted from its request.
enum class Stage {
    // In the frame the request went out.
    Sent,
    // While the request is out.
    Pending,
    // In the frame its answer is handled, right after the handler returned.
    Answering,
};

// How the answers come after the screen is gone.
enum class Delivery {
    // Once each, a second after the screen left.
    Late,
    // Each one twice.
    Twice,
    // Every answer the screen waits for held and released in a shuffled order.
    Shuffled,
};

struct LifetimeCase {
    std::size_t row = 0;
    Stage stage = Stage::Sent;
    Delivery delivery = Delivery::Late;
};

const char* nameOf(Stage stage) {
    switch (stage) {
        case Stage::Sent:
            return "Sent";
        case Stage::Pending:
            return "Pending";
        case Stage::Answering:
            return "Answering";
    }
    return "";
}

const char* nameOf(Delivery delivery) {
    switch (delivery) {
        case Delivery::Late:
            return "Late";
        case Delivery::Twice:
            return "Twice";
        case Delivery::Shuffled:
            return "Shuffled";
    }
    return "";
}

std::vector<LifetimeCase> allCases() {
    std::vector<LifetimeCase> cases;
    for (std::size_t row = 0; row < ScreenRequests::all().size(); ++row) {
        for (const Stage stage : {Stage::Sent, Stage::Pending, Stage::Answering}) {
            for (const Delivery delivery : {Delivery::Late, Delivery::Twice, Delivery::Shuffled}) {
                cases.push_back({row, stage, delivery});
            }
        }
    }
    return cases;
}

void PrintTo(const LifetimeCase& testCase, std::ostream* out) {
    const ScreenRequest& request = ScreenRequests::all()[testCase.row];
    *out << request.screen << " " << request.endpoint << ", left " << nameOf(testCase.stage)
         << ", answers " << nameOf(testCase.delivery);
}

std::string caseName(const ::testing::TestParamInfo<LifetimeCase>& info) {
    const ScreenRequest& request = ScreenRequests::all()[info.param.row];
    return request.screen + "_" + request.endpoint + "_" + nameOf(info.param.stage) + "_" +
           nameOf(info.param.delivery);
}

// What the player sees of the scene that runs after the screen left: the names of its children
// without the passing layers (message box, wait mask, coin flight), the message boxes shown so
// far and the coins.
struct Visible {
    std::multiset<std::string> children;
    std::size_t messageBoxes = 0;
    double coins = 0.0;
};

class LifetimeTest : public LayerFixture, public ::testing::WithParamInterface<LifetimeCase> {
protected:
    static constexpr int kPendingFrames = 10;
    static constexpr int kLateFrames = 60;
    static constexpr int kSettleRounds = 4;
    static constexpr double kSettleSeconds = 2.0;

    std::shared_ptr<MobileIdProvider> companion_ = std::make_shared<MobileIdProvider>();

    LifetimeTest() {
        engine::JavaBridge::registerProvider(std::string(LumoUtilsMethods::kClassName), companion_);
        Server::setUserCoins(ScreenRequests::kStartCoins);
    }
    ~LifetimeTest() override {
        game_.runScene(engine::Scene::create());
        game_.stepFrames(2);
        CoinPackage::destroyInstance();
        engine::JavaBridge::unregisterProvider(LumoUtilsMethods::kClassName);
    }

    const ScreenRequest& request() const { return ScreenRequests::all()[GetParam().row]; }

    // Every answer at once while the screen is prepared.
    void answerAtOnce() {
        for (const auto& [endpoint, body] : request().answers) {
            game_.answerEvery(endpoint, ScriptedAnswer::json(body));
        }
    }

    // From the request on: its answers held (twice where the case says so), and with them
    // every other answer of the screen when they are to come shuffled.
    void holdAnswers() {
        const bool holdAll = GetParam().delivery == Delivery::Shuffled;
        for (const auto& [endpoint, body] : request().answers) {
            ScriptedAnswer answer = ScriptedAnswer::json(body);
            if (endpoint == request().endpoint && GetParam().delivery == Delivery::Twice) {
                answer = answer.twice();
            }
            const bool hold = holdAll || endpoint == request().endpoint;
            game_.answerEvery(endpoint, hold ? answer.held() : answer);
        }
    }

    std::vector<std::size_t> heldOfEndpoint() {
        std::vector<std::size_t> ids;
        for (const std::size_t id : game_.heldIds()) {
            if (game_.server().request(id).endpoint == request().endpoint) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // The held answers in the order of this case: as sent, or shuffled by a fixed seed.
    std::vector<std::size_t> releaseOrder(std::uint32_t round) const {
        std::vector<std::size_t> ids = game_.heldIds();
        if (GetParam().delivery == Delivery::Shuffled) {
            std::mt19937 random(static_cast<std::uint32_t>(GetParam().row) * 31u + round);
            for (std::size_t i = ids.size(); i > 1; --i) {
                std::swap(ids[i - 1], ids[random() % i]);
            }
        }
        return ids;
    }

    void releaseAll(std::uint32_t round) {
        for (const std::size_t id : releaseOrder(round)) {
            game_.releaseHeld(id);
        }
    }

    Visible visible() {
        Visible seen;
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
            for (const auto& child : scene->getChildren()) {
                const std::string& name = child->getName();
                if (name != MessageBox::kNodeName && name != NetworkMask::kNodeName &&
                    name != CoinPackage::kLayerName) {
                    seen.children.insert(name);
                }
            }
        }
        seen.messageBoxes = game_.messageBoxes().boxes().size();
        seen.coins = Server::getUserCoins();
        return seen;
    }

    void closeAtStage() {
        const std::vector<std::size_t> held = heldOfEndpoint();
        ASSERT_FALSE(held.empty()) << request().endpoint << " was not sent";
        switch (GetParam().stage) {
            case Stage::Sent:
                request().close(game_);
                break;
            case Stage::Pending:
                game_.stepFrames(kPendingFrames);
                request().close(game_);
                break;
            case Stage::Answering:
                game_.releaseHeld(held.front(), [this] { request().close(game_); });
                break;
        }
        // The replacement scene runs from the end of this frame.
        game_.stepFrames(1);
    }

    void deliverTheRest() {
        if (GetParam().delivery == Delivery::Late) {
            game_.stepFrames(kLateFrames);
        }
        for (std::uint32_t round = 0; round < kSettleRounds; ++round) {
            releaseAll(round);
            game_.advance(kSettleSeconds);
        }
    }
};

TEST_P(LifetimeTest, AnswersToALeftScreenTouchNothingButTheRecord) {
    answerAtOnce();
    request().prepare(game_);
    // A record load from here on shows in the coins.
    Server::setUserCoins(ScreenRequests::kStartCoins);
    holdAnswers();
    request().send(game_);
    closeAtStage();
    const Visible atClose = visible();
    deliverTheRest();

    const Visible after = visible();
    EXPECT_TRUE(game_.heldIds().empty()) << "a request is still out";
    EXPECT_FALSE(game_.waitMask().isShown()) << "the wait mask stays after every answer came";
    if (request().follows == ScreenRequest::Follows::AccountChange) {
        EXPECT_NE(dynamic_cast<MenuScene*>(engine::Director::getInstance()->getRunningScene()),
                  nullptr)
            << "the changed account goes on to the lobby";
    } else {
        EXPECT_EQ(after.children, atClose.children) << "an answer changed the scene that runs now";
    }
    if (GetParam().stage != Stage::Answering) {
        EXPECT_EQ(after.messageBoxes, atClose.messageBoxes)
            << "an answer to the left screen showed a message";
    }
    if (GetParam().stage == Stage::Answering &&
        request().follows != ScreenRequest::Follows::ScreenOnly) {
        EXPECT_EQ(after.coins, ScreenRequests::kRecordCoins)
            << "a credit handled before the player left reaches the record";
    } else {
        EXPECT_TRUE(after.coins == atClose.coins || after.coins == ScreenRequests::kRecordCoins)
            << "coins " << after.coins << ": neither as at the close (" << atClose.coins
            << ") nor the record's";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreenRequest, LifetimeTest, ::testing::ValuesIn(allCases()),
                         caseName);

}  // namespace
