#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/OutputTree.h"
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/ParallelRunner.h"
#include "tools/contentgen/PictureCatalog.h"
#include "tools/contentgen/ThemeCatalog.h"

namespace contentgen {

struct GeneratorOptions {
    std::string recipes;  // content/ of the source tree
    std::string output;   // the content root: sound, data, hd, fhd, localized
    std::string review;   // manifest and contact sheets, beside the content root
    unsigned threads = 1;
};

// Builds the whole content root from the recipes: pictures and sheets at both resolutions,
// image files, string tables, sounds, shaders, scene and particle files, then the manifest.
class ContentGenerator {
public:
    explicit ContentGenerator(GeneratorOptions options);
    // False when a recipe is wrong or a file cannot be written; the errors say which.
    bool run();
    const std::vector<std::string>& errors() const { return errors_; }

private:
    bool loadRecipes();
    bool generatePictures();
    bool generateStrings();
    bool generateSounds();
    bool generateShaders();
    bool generateScenes();
    bool generateParticles();
    bool report(const std::vector<std::string>& errors);
    std::vector<std::string> recipeFiles(const std::string& folder,
                                         const std::string& extension) const;

    GeneratorOptions options_;
    OutputTree tree_;
    ParallelRunner runner_;
    Palette palette_;
    Painter::Templates templates_;
    ThemeCatalog themes_;
    PictureCatalog pictures_;
    Manifest manifest_;
    std::vector<std::string> errors_;
};

}  // namespace contentgen
