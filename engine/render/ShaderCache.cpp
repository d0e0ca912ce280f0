#include "engine/render/ShaderCache.h"

#include <cstdio>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/render/BuiltinShaders.h"

namespace engine {
namespace {

ShaderCache* instance = nullptr;

ShaderProgram* createBuiltin(std::string_view key) {
    using namespace builtin_shaders;
    if (key == ShaderCache::kPositionTextureColor) {
        return ShaderProgram::createWithSources(kPositionTextureColorVertex,
                                                kPositionTextureColorFragment);
    }
    if (key == ShaderCache::kPositionColor) {
        return ShaderProgram::createWithSources(kPositionTextureColorVertex,
                                                kPositionColorFragment);
    }
    return nullptr;
}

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
    const std::string name(key);
    if (const auto found = programs_.find(name); found != programs_.end()) {
        return found->second.get();
    }
    ShaderProgram* program = createBuiltin(key);
    // The built-in sources compile on every backend the engine supports.
    ENGINE_ASSERT(program != nullptr || (key != kPositionTextureColor && key != kPositionColor));
    if (program) {
        programs_.emplace(name, program);
    }
    return program;
}

ShaderProgram* ShaderCache::getAlphaTestProgram(float threshold) {
    char key[48];
    std::snprintf(key, sizeof key, "ShaderPositionTextureColorAlphaTest:%.4f",
                  static_cast<double>(threshold));
    if (const auto found = programs_.find(key); found != programs_.end()) {
        return found->second.get();
    }
    ShaderProgram* program =
        ShaderProgram::createWithSources(builtin_shaders::kPositionTextureColorVertex,
                                         builtin_shaders::kPositionTextureColorAlphaTestFragment);
    ENGINE_ASSERT(program != nullptr);
    program->setUniform("u_alphaThreshold", {threshold});
    programs_.emplace(key, program);
    return program;
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    programs_[key] = program;
}

void ShaderCache::removeProgram(const std::string& key) {
    programs_.erase(key);
}

}  // namespace engine
