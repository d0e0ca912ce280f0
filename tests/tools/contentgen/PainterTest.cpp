/*
 * Paints small recipes in memory and checks sizes, a sample pixel, repeatability and error
 * messages; a last test does the same for encoded sound. The fixture supplies a palette with one
 * colour and a template with one layer, which the recipes refer to by name.
 */
#include <gtest/gtest.h>

#include "tools/contentgen/Mp3Encoder.h"
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/Synthesizer.h"
#include "tools/contentgen/TextRenderer.h"

namespace contentgen {
namespace {

class PainterTest : public ::testing::Test {
protected:
    PainterTest() {
        std::string error;
        palette_.load(RecipeValue(RecipeValue::Object{{"gold", "#ffc933"}}), error);
        // The template's `color` parameter defaults to "gold", so a layer using it without
        // arguments also exercises the palette lookup.
        std::optional<RecipeValue> button = RecipeValue::parse(
            R"({"defaults": {"color": "gold"}, "layers": [{"type": "rect", "r": "=h/4", "fill": {"linear": ["{color}", "#000000"]}}]})",
            error);
        templates_.emplace("button", *button);
    }

    PictureRecipe recipe(const std::string& layers) {
        std::string error;
        std::optional<RecipeValue> parsed = RecipeValue::parse(layers, error);
        EXPECT_TRUE(parsed) << error;
        // Each test picture is 40 x 20 at scale 1; the pixel offsets used below depend on that
        // width.
        return PictureRecipe{"test.png", 40, 20, parsed.value_or(RecipeValue()), "test"};
    }

    Palette palette_;
    Painter::Templates templates_;
    TextRenderer text_;
};

TEST_F(PainterTest, DrawsTheSameVectorRecipeAtBothScalesAndTheSameBytesEachTime) {
    Painter painter(palette_, templates_, text_);
    // The recipe mixes a template, outlined text with Latin and Chinese letters, and a translucent
    // star with a blurred shadow, so the byte comparison covers each of these.
    const PictureRecipe picture = recipe(R"([{"type": "use", "template": "button"},
        {"type": "text", "text": "AB 中", "size": 12, "outline": "#000000", "outlineWidth": 1},
        {"type": "star", "c": [30, 10], "r": 8, "fill": "gold/0.5", "shadow": {"dy": 1, "blur": 2}}])");
    std::string error;
    const std::optional<Raster> hd = painter.paint(picture, 1, error);
    const std::optional<Raster> fhd = painter.paint(picture, 2, error);
    const std::optional<Raster> again = painter.paint(picture, 2, error);
    ASSERT_TRUE(hd && fhd && again) << error;
    EXPECT_EQ(hd->width(), 40);
    EXPECT_EQ(hd->height(), 20);
    EXPECT_EQ(fhd->width(), 80);
    EXPECT_EQ(fhd->height(), 40);
    // Comparing the encoded files covers the PNG encoder as well as the drawing.
    EXPECT_EQ(fhd->encodePng(true), again->encodePng(true));
    // The template's gold reaches the top row; the bottom fades to black.
    const std::vector<std::uint8_t> pixels = hd->rgba(false);
    // Four bytes per pixel put row 2, column 20 at byte 400, its red value. Gold starts at red
    // 255, and a fade over 20 rows leaves about 223 there. The star, reaching from x 22 to 38,
    // does not cover this column.
    EXPECT_GT(pixels[(2 * 40 + 20) * 4], 200);
    EXPECT_EQ(pixels[(2 * 40 + 20) * 4 + 3], 255);
}

TEST_F(PainterTest, ReportsWhatIsWrongWithARecipe) {
    Painter painter(palette_, templates_, text_);
    // Each message is only a fragment that the error must contain, so the wording around it may
    // change. "w+" is an expression that breaks off after its operator.
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"type": "blob"}])", "unknown layer type"},
        {R"([{"type": "rect", "fill": "nocolour"}])", "unknown colour"},
        {R"([{"type": "use", "template": "missing"}])", "unknown template"},
        {R"([{"type": "rect", "r": "w+"}])", "expected"},
        {R"([{"type": "emoji", "glyph": "\u0001"}])", "emoji"},
    };
    for (const auto& [layers, message] : cases) {
        std::string error;
        EXPECT_FALSE(painter.paint(recipe(layers), 1, error)) << layers;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(Mp3EncoderTest, EncodesTheSameSamplesToTheSameBytes) {
    Synthesizer synth(0.5);
    Voice tone;
    tone.frequency = 440;
    tone.release = 0.4;
    synth.add(tone);
    const std::vector<float> samples = synth.finish(0.8);
    // The buffer's length follows from the half second given to the synthesizer, not from the
    // tone's release of 0.4.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(0.5 * Synthesizer::kSampleRate));
    const std::vector<std::uint8_t> first = Mp3Encoder::encode(samples, 128);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first[0], 0xFF);  // an MPEG frame starts at once: no tag in front
    // The second call encodes the same samples from the start, so state left over from the first
    // would show up as different bytes.
    EXPECT_EQ(first, Mp3Encoder::encode(samples, 128));
}

}  // namespace
}  // namespace contentgen
