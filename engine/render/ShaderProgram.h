#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// A vertex and fragment shader pair on the renderer's backend (GLSL ES 1.00; the names it may
// use are those of RenderBackend and docs/formats.md, "Shaders").
class ShaderProgram : public Ref {
public:
    static ShaderProgram* createWithSources(std::string_view vertexSource,
                                            std::string_view fragmentSource);
    // Both files found through the search paths.
    static ShaderProgram* createWithFilenames(const std::string& vertexFile,
                                              const std::string& fragmentFile);
    // The standard position-texture-colour vertex shader with a fragment shader file.
    static ShaderProgram* createWithFragmentFilename(const std::string& fragmentFile);

    ShaderProgram() = default;
    ~ShaderProgram() override;
    bool init(std::string_view vertexSource, std::string_view fragmentSource);

    ProgramId getId() const { return id_; }
    // The compiler's or linker's message of the last failed init.
    static const std::string& getLastError();

    // 1 to 4 floats; the uniform keeps its value for every draw until set again.
    void setUniform(const std::string& name, std::initializer_list<float> values);

private:
    ProgramId id_ = 0;
};

}  // namespace engine
