/*
 * Compiles shader sources on the renderer's current backend and owns the resulting program id. The
 * factories gather the sources from arguments, files or the standard vertex shader and pass them
 * to `init`, which stores the id. Failures give null and leave a message in one string shared by
 * all programs; success does not clear it, so it is meaningful only right after a failure.
 */
#include "engine/render/ShaderProgram.h"

#include <optional>
#include <span>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

std::string& lastError() {
    static std::string error;
    return error;
}

RenderBackend& backend() {
    return Renderer::getInstance()->getBackend();
}

}  // namespace

ShaderProgram* ShaderProgram::createWithSources(std::string_view vertexSource,
                                                std::string_view fragmentSource) {
    return createAutoreleased<ShaderProgram>(vertexSource, fragmentSource);
}

ShaderProgram* ShaderProgram::createWithFilenames(const std::string& vertexFile,
                                                  const std::string& fragmentFile) {
    const std::optional<std::string> vertex =
        FileUtils::getInstance()->getStringFromFile(vertexFile);
    const std::optional<std::string> fragment =
        FileUtils::getInstance()->getStringFromFile(fragmentFile);
    // With both files missing the message names the vertex file, otherwise the one that is
    // missing.
    if (!vertex || !fragment) {
        lastError() = "shader file not found: " + (vertex ? fragmentFile : vertexFile);
        return nullptr;
    }
    return createWithSources(*vertex, *fragment);
}

ShaderProgram* ShaderProgram::createWithFragmentFilename(const std::string& fragmentFile) {
    const std::optional<std::string> fragment =
        FileUtils::getInstance()->getStringFromFile(fragmentFile);
    if (!fragment) {
        lastError() = "shader file not found: " + fragmentFile;
        return nullptr;
    }
    // The file's varyings have to match those this vertex shader writes.
    return createWithSources(builtin_shaders::kPositionTextureColorVertex, *fragment);
}

ShaderProgram::~ShaderProgram() {
    // Zero means no program was built. The id is released on the backend installed now, so a
    // program must not outlive the backend that made it.
    if (id_ != 0) {
        backend().destroyProgram(id_);
    }
}

bool ShaderProgram::init(std::string_view vertexSource, std::string_view fragmentSource) {
    std::string log;
    const std::optional<ProgramId> id = backend().createProgram(vertexSource, fragmentSource, log);
    if (!id) {
        lastError() = log;
        return false;
    }
    id_ = *id;
    return true;
}

const std::string& ShaderProgram::getLastError() {
    return lastError();
}

void ShaderProgram::setUniform(const std::string& name, std::initializer_list<float> values) {
    backend().setUniform(id_, name, std::span<const float>(values.begin(), values.size()));
}

}  // namespace engine
