/*
 * Checks that the shader cache gives one program for repeated requests of a fragment file, apart
 * from the built-in position, texture and colour program, and null for a file it cannot find.
 */
#include <string>

#include "engine/render/ShaderCache.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using ShaderCacheTest = RenderFixture;

const std::string kGreyShader =
    std::string(SLOTS_SOURCE_DIR) + "/tests/engine/render/fixtures/shader_grey.fsh";

// Nodes that ask for one fragment file share one program, so that their quads can batch.
TEST_F(ShaderCacheTest, AFragmentFileIsCompiledOnceAndShared) {
    ShaderCache& cache = *ShaderCache::getInstance();
    ShaderProgram* first = cache.getFragmentFileProgram(kGreyShader);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.getFragmentFileProgram(kGreyShader), first);
    EXPECT_NE(first->getId(), cache.getProgram(ShaderCache::kPositionTextureColor)->getId());
    cache.purge();
}

TEST_F(ShaderCacheTest, AMissingFragmentFileGivesNullEachTime) {
    ShaderCache& cache = *ShaderCache::getInstance();
    EXPECT_EQ(cache.getFragmentFileProgram("absent.fsh"), nullptr);
    // Asked twice, so whatever the first failure left in the cache must still read as null.
    EXPECT_EQ(cache.getFragmentFileProgram("absent.fsh"), nullptr);
}

}  // namespace
}  // namespace engine
