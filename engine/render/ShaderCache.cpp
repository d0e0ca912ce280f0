/*
 * Compiles shader programs on first request and hands out the same one afterwards, so that quads
 * asking for it can batch. The two built-ins have their own slots; alpha-test, fragment-file and
 * added programs share one map by key. Callers get plain pointers while the cache holds the
 * references, so a program must be retained to outlive its removal or `purge`.
 */
#include "engine/render/ShaderCache.h"

#include <cstdio>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/render/BuiltinShaders.h"

namespace engine {
namespace {

ShaderCache* instance = nullptr;

}  // namespace

ShaderCache* ShaderCache::getInstance() {
    if (!instance) {
        instance = new ShaderCache();
    }
    return instance;
}

void ShaderCache::destroyInstance() {
    delete std::exchange(instance, nullptr);
}

ShaderProgram* ShaderCache::getProgram(std::string_view key) {
    // Built-in keys are matched before the map, so a program added under one of them is not
    // returned here.
    if (key == kPositionTextureColor) {
        return builtin(positionTextureColor_, builtin_shaders::kPositionTextureColorFragment);
    }
    if (key == kPositionColor) {
        return builtin(positionColor_, builtin_shaders::kPositionColorFragment);
    }
    const auto found = programs_.find(std::string(key));
    return found == programs_.end() ? nullptr : found->second.get();
}

ShaderProgram* ShaderCache::builtin(RefPtr<ShaderProgram>& slot, std::string_view fragmentSource) {
    if (!slot) {
        slot = ShaderProgram::createWithSources(builtin_shaders::kPositionTextureColorVertex,
                                                fragmentSource);
        // The built-in sources compile on every backend the engine supports.
        ENGINE_ASSERT(slot);
    }
    return slot.get();
}

ShaderProgram* ShaderCache::getAlphaTestProgram(float threshold) {
    char key[48];
    // The key keeps four decimals: 0.5 ends in "0.5000", and thresholds that round alike share the
    // program made for the first.
    std::snprintf(key, sizeof key, "ShaderPositionTextureColorAlphaTest:%.4f",
                  static_cast<double>(threshold));
    if (const auto found = programs_.find(key); found != programs_.end()) {
        return found->second.get();
    }
    ShaderProgram* program =
        ShaderProgram::createWithSources(builtin_shaders::kPositionTextureColorVertex,
                                         builtin_shaders::kPositionTextureColorAlphaTestFragment);
    ENGINE_ASSERT(program != nullptr);
    // Set once, since the program serves this threshold alone and uniforms keep their value
    // between draws.
    program->setUniform("u_alphaThreshold", {threshold});
    programs_.emplace(key, program);
    return program;
}

ShaderProgram* ShaderCache::getFragmentFileProgram(const std::string& fragmentFile) {
    const std::string key = "ShaderFragmentFile:" + fragmentFile;
    if (const auto found = programs_.find(key); found != programs_.end()) {
        return found->second.get();
    }
    ShaderProgram* program = ShaderProgram::createWithFragmentFilename(fragmentFile);
    // A failure leaves no entry, so the next call reads and compiles the file again.
    if (program) {
        programs_.emplace(key, program);
    }
    return program;
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    programs_[key] = program;
}

void ShaderCache::removeProgram(const std::string& key) {
    programs_.erase(key);
}

// A program's destructor uses the renderer's current backend, so this must run before that backend
// is replaced.
void ShaderCache::purge() {
    positionTextureColor_.reset();
    positionColor_.reset();
    programs_.clear();
}

}  // namespace engine
