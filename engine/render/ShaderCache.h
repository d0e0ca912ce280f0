#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

// The shader programs by key: the built-in ones, made on first use, and those the game adds.
class ShaderCache {
public:
    // Textured quads tinted by their vertex colour: sprites, nine-slices, labels.
    static constexpr std::string_view kPositionTextureColor = "ShaderPositionTextureColor";
    // Untextured colour quads: colour layers.
    static constexpr std::string_view kPositionColor = "ShaderPositionColor";

    static ShaderCache* getInstance();
    static void destroyInstance();

    // A built-in or added program; null for an unknown key.
    ShaderProgram* getProgram(std::string_view key);
    // The textured program that drops fragments whose alpha is at most `threshold`, one per
    // threshold value.
    ShaderProgram* getAlphaTestProgram(float threshold);
    // The textured program of a fragment shader file, compiled once and shared by every node
    // that uses it, so that their quads batch; null (and not kept) when it does not build.
    ShaderProgram* getFragmentFileProgram(const std::string& fragmentFile);
    void addProgram(ShaderProgram* program, const std::string& key);
    void removeProgram(const std::string& key);
    void purge();

private:
    ShaderCache() = default;
    ShaderProgram* builtin(RefPtr<ShaderProgram>& slot, std::string_view fragmentSource);

    // The built-ins are asked for by every node each frame: kept apart from the map.
    RefPtr<ShaderProgram> positionTextureColor_;
    RefPtr<ShaderProgram> positionColor_;
    std::unordered_map<std::string, RefPtr<ShaderProgram>> programs_;
};

}  // namespace engine
