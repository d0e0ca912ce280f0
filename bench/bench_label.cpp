// What a label costs when its text changes: layout alone, and layout with its glyph quads placed
// again from the glyph atlas (the glyphs are in it after the first draw), at the full-HD content
// scale factor (2), for a short caption and a wrapped paragraph. The benchmark names keep
// "Render" for that second step.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"

namespace {

const std::string kCaption = "Spin";
const std::string kParagraph =
    "恭喜发财，好运连连！每天登录领取金币，邀请好友获得更多奖励。Collect free coins every two "
    "hours and spin the wheel for a prize!";

void labelChange(benchmark::State& state, const std::string& text, bool render) {
    engine::testing::Harness harness;
    harness.director().setContentScaleFactor(2.0f);
    engine::Label* label =
        engine::Label::createWithSystemFont(text, "PingFangSC-Medium", 36, {400.0f, 0.0f});
    label->retain();
    label->enableOutline({0, 0, 0, 255}, 2.0f);
    label->getGlyphQuads();
    bool toggle = false;
    for (auto _ : state) {
        // Two texts of the same length, so every iteration lays out and places the same work.
        toggle = !toggle;
        label->setString(toggle ? text + "1" : text + "2");
        if (render) {
            benchmark::DoNotOptimize(label->getGlyphQuads().data());
        }
    }
    label->release();
}

void BM_CaptionLayout(benchmark::State& state) {
    labelChange(state, kCaption, false);
}
void BM_CaptionLayoutAndRender(benchmark::State& state) {
    labelChange(state, kCaption, true);
}
void BM_ParagraphLayout(benchmark::State& state) {
    labelChange(state, kParagraph, false);
}
void BM_ParagraphLayoutAndRender(benchmark::State& state) {
    labelChange(state, kParagraph, true);
}

BENCHMARK(BM_CaptionLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaptionLayoutAndRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParagraphLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParagraphLayoutAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace
