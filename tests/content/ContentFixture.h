#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/contentgen/RecipeValue.h"

namespace engine::testing {
class Harness;
}

// The generated content root of this build tree (target content) seen through the engine: a
// headless director, the game's search paths ("sound", "data", then "hd" or "fhd" with its
// content scale factor) and the build-time texture key. Also reads the manifest.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture();
    ~ContentFixture() override;

    // Switches the resolution folder and content scale factor ("hd" 1, "fhd" 2).
    void useResolution(const std::string& folder);

    static std::string contentRoot();
    // The manifest's entries of one kind (path, and for frames the sheet).
    static std::vector<const contentgen::RecipeValue*> entries(const std::string& kind);
    static const contentgen::RecipeValue& manifest();
    static contentgen::RecipeValue readJson(const std::string& path);

private:
    std::unique_ptr<engine::testing::Harness> harness_;
    std::vector<std::string> savedSearchPaths_;
};
