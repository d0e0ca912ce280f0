#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/CharMapLabel.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// A digit sheet of 10 x 2 cells of 16 x 21 pixels: "0" to "9" on the first row, ":" to "C" on
// the second.
class CharMapLabelTest : public RenderFixture {
protected:
    void SetUp() override { sheet_ = solidTexture(160, 42); }

    CharMapLabel* label(const std::string& text) {
        CharMapLabel* created = CharMapLabel::createWithTexture(text, sheet_.get(), 16, 21, '0');
        EXPECT_NE(created, nullptr);
        return created;
    }

    RefPtr<Texture2D> sheet_;
};

TEST_F(CharMapLabelTest, EachCharacterIsOneQuadOfItsCell) {
    CharMapLabel* digits = label("09:");
    EXPECT_EQ(digits->getContentSize(), Size(48.0f, 21.0f));
    const std::vector<Quad>& quads = digits->getQuads();
    ASSERT_EQ(quads.size(), 3u);
    const struct {
        float left;
        float u0;
        float v0;
    } expected[] = {{0.0f, 0.0f, 0.0f}, {16.0f, 0.9f, 0.0f}, {32.0f, 0.0f, 0.5f}};
    for (std::size_t index = 0; index < quads.size(); ++index) {
        const Quad& quad = quads[index];
        EXPECT_FLOAT_EQ(quad.bottomLeft.position.x, expected[index].left);
        EXPECT_FLOAT_EQ(quad.topRight.position.x, expected[index].left + 16.0f);
        EXPECT_FLOAT_EQ(quad.topRight.position.y, 21.0f);
        EXPECT_FLOAT_EQ(quad.topLeft.texCoord.x, expected[index].u0);
        EXPECT_FLOAT_EQ(quad.topLeft.texCoord.y, expected[index].v0);
        EXPECT_FLOAT_EQ(quad.bottomRight.texCoord.x, expected[index].u0 + 0.1f);
        EXPECT_FLOAT_EQ(quad.bottomRight.texCoord.y, expected[index].v0 + 0.5f);
    }
}

TEST_F(CharMapLabelTest, CharactersWithoutACellLeaveTheirPlaceEmpty) {
    CharMapLabel* digits = label("1 2");  // ' ' comes before '0'; 'D' after the last cell
    EXPECT_EQ(digits->getContentSize().width, 48.0f);
    ASSERT_EQ(digits->getQuads().size(), 2u);
    EXPECT_FLOAT_EQ(digits->getQuads()[1].bottomLeft.position.x, 32.0f);
    digits->setString("D");
    EXPECT_TRUE(digits->getQuads().empty());
    EXPECT_EQ(digits->getContentSize(), Size(16.0f, 21.0f));
}

TEST_F(CharMapLabelTest, CellsArePixelsOverTheContentScaleFactor) {
    harness().director().setContentScaleFactor(2.0f);
    CharMapLabel* digits = label("30");
    EXPECT_EQ(digits->getContentSize(), Size(16.0f, 10.5f));
    EXPECT_FLOAT_EQ(digits->getQuads()[1].bottomLeft.position.x, 8.0f);
}

TEST_F(CharMapLabelTest, ALabelIsOneBatchAndTintsItsQuads) {
    Scene* scene = Scene::create();
    CharMapLabel* digits = label("1234567890");
    digits->setColor({255, 0, 0});
    digits->setOpacity(128);
    scene->addChild(digits);
    const FrameStats stats = Renderer::getInstance()->renderScene(*scene);
    EXPECT_EQ(stats.quads, 10u);
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(digits->getQuads()[0].topLeft.color, premultipliedColor({255, 0, 0}, 128));
}

TEST_F(CharMapLabelTest, ACellLargerThanThePictureOrAMissingPictureFails) {
    EXPECT_EQ(CharMapLabel::createWithTexture("1", sheet_.get(), 200, 21, '0'), nullptr);
    EXPECT_EQ(CharMapLabel::createWithTexture("1", nullptr, 16, 21, '0'), nullptr);
    EXPECT_EQ(CharMapLabel::create("1", "missing-digits.png", 16, 21, '0'), nullptr);
}

}  // namespace
}  // namespace engine
