/*
 * Turns a tree of recipe files into game content in fixed stages: empty the output and review
 * trees, load the recipes, run the six generators, then write the manifest. Loading fills the
 * palette, themes, templates and pictures that the generators read. Pictures take two parallel
 * passes, one painting rasters in memory and one packing and writing them. Errors gather in
 * errors_ through report(), and each generator adds its entries to manifest_. That shared state is
 * touched from the calling thread, while parallel jobs write only to slots of their own.
 */
#include "tools/contentgen/ContentGenerator.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "config/BuildConfig.h"
#include "tools/contentgen/ContactSheet.h"
#include "tools/contentgen/ParticleBuilder.h"
#include "tools/contentgen/SceneBuilder.h"
#include "tools/contentgen/SheetWriter.h"
#include "tools/contentgen/SoundBuilder.h"
#include "tools/contentgen/StringTableWriter.h"
#include "tools/contentgen/TextRenderer.h"

namespace contentgen {
namespace {

// One output size of the pictures: the folder it is written under and the factor handed to the
// painter.
struct Resolution {
    const char* folder;
    double scale;
};
// The position in this array is the resolution index used in job numbers below. Entry 0 must stay
// the base size, because contact sheets and the manifest's frame entries are made from index 0
// alone.
constexpr Resolution kResolutions[] = {{"hd", 1.0}, {"fhd", 2.0}};
constexpr std::size_t kResolutionCount = std::size(kResolutions);

// The local static is built once, on the first call, and the language makes that initialisation
// thread-safe. This matters because the writing jobs call it from several workers at once.
const engine::EncryptedTextureCodec::Key& textureKey() {
    static const engine::EncryptedTextureCodec::Key key = config::kTextureKey;
    return key;
}

}  // namespace

// Members are initialised in the order the class declares them, so options_ is already filled when
// tree_ and runner_ read it. Moving options_ below them in the header would break this.
ContentGenerator::ContentGenerator(GeneratorOptions options)
    : options_(std::move(options)), tree_(options_.output), runner_(options_.threads) {}

// The extension includes its dot, as in ".json". Subfolders are not searched.
std::vector<std::string> ContentGenerator::recipeFiles(const std::string& folder,
                                                       const std::string& extension) const {
    std::vector<std::string> files;
    const std::filesystem::path path = std::filesystem::path(options_.recipes) / folder;
    std::error_code code;
    // With the error code overload a folder that does not exist gives an empty range instead of an
    // exception, so a kind of recipe without a folder simply yields no files.
    for (const auto& entry : std::filesystem::directory_iterator(path, code)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified. Sorting keeps the order of loading, and with it the first
    // error found, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Returns whether the list passed in was empty, not whether errors_ is, so a caller learns the
// result of its own step even after earlier failures. Passing a single message therefore returns
// false, which is why failure paths can return report({error}) directly.
bool ContentGenerator::report(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) {
        // Both resolutions of a picture fail alike; one report is enough.
        if (std::find(errors_.begin(), errors_.end(), error) == errors_.end()) {
            errors_.push_back(error);
        }
    }
    return errors.empty();
}

// Clearing comes first, so nothing from an earlier run survives, even when the recipes then fail
// to load.
bool ContentGenerator::run() {
    std::string error;
    if (!tree_.clear(error) || !OutputTree(options_.review).clear(error)) {
        return report({error});
    }
    if (!loadRecipes()) {
        return false;
    }
    // The single & is deliberate: && would stop at the first failure and hide the errors of the
    // later generators. The operands may be evaluated in any order, so no generator may depend on
    // another having run.
    const bool produced = generatePictures() & generateStrings() & generateSounds() &
                          generateShaders() & generateScenes() & generateParticles();
    if (!produced) {
        return false;
    }
    // Reached only when every generator succeeded, so a failed run leaves no manifest behind, even
    // though some content files may have been written.
    const OutputTree review(options_.review);
    if (!review.write("manifest.json", manifest_.toJson(), error)) {
        return report({error});
    }
    return true;
}

// Stops at the first problem, unlike the generators. Themes must load before pictures, because
// their binding lists are needed to add each picture file.
bool ContentGenerator::loadRecipes() {
    std::string error;
    const std::optional<RecipeValue> palette =
        RecipeValue::parseFile(options_.recipes + "/palette.json", error);
    // A palette file without "colors" is passed on as a default RecipeValue, which leaves the
    // verdict to the palette's own load.
    if (!palette ||
        !palette_.load(palette->find("colors") ? *palette->find("colors") : RecipeValue(), error)) {
        return report({error});
    }
    const std::optional<RecipeValue> themes =
        RecipeValue::parseFile(options_.recipes + "/themes.json", error);
    if (!themes || !themes_.load(*themes, error)) {
        return report({error});
    }
    for (const std::string& path : recipeFiles("templates", ".json")) {
        const std::optional<RecipeValue> file = RecipeValue::parseFile(path, error);
        // This pointer refers into the optional above it, so it is valid only within this pass of
        // the loop. The message below tells an unreadable file from one that parsed but lacks the
        // object.
        const RecipeValue* templates = file ? file->find("templates") : nullptr;
        if (!templates || !templates->isObject()) {
            return report({file ? path + ": needs a \"templates\" object" : error});
        }
        for (const auto& [name, body] : templates->asObject()) {
            // Templates of all files share one namespace. emplace leaves an existing entry alone
            // and reports false, so a repeated name is an error instead of a silent override.
            if (!templates_.emplace(name, body).second) {
                return report({path + ": template '" + name + "' is defined twice"});
            }
        }
    }
    for (const std::string& path : recipeFiles("pictures", ".json")) {
        const std::optional<RecipeValue> file = RecipeValue::parseFile(path, error);
        if (!file || !pictures_.addFile(*file, path, themes_.lists(), error)) {
            return report({error});
        }
    }
    // Checked once after the last file, so that clashes between different files can be seen too.
    if (!pictures_.checkUnique(error)) {
        return report({error});
    }
    return true;
}

// The first pass paints every picture at every resolution, the second writes sheets, contact
// sheets and image files from those rasters. All rasters stay in memory until the second pass
// ends.
bool ContentGenerator::generatePictures() {
    const std::vector<PlacedPicture>& pictures = pictures_.pictures();
    // Slot = picture * kResolutionCount + resolution. Picture 3 at "fhd" is slot 7, and the job
    // turns it back with 7 / 2 = 3 and 7 % 2 = 1. The vector is sized up front, so workers fill
    // separate slots without a lock and pointers to them stay valid.
    std::vector<Raster> rasters(pictures.size() * kResolutionCount);
    std::vector<std::unique_ptr<TextRenderer>> renderers(runner_.threads());
    const bool painted =
        report(runner_.run(rasters.size(), [&](std::size_t index, unsigned worker) {
            // Each worker creates its own renderer on its first job and reuses it afterwards, so
            // no renderer is shared between threads and idle workers create none.
            if (!renderers[worker]) {
                renderers[worker] = std::make_unique<TextRenderer>();
            }
            Painter painter(palette_, templates_, *renderers[worker]);
            std::string error;
            std::optional<Raster> raster =
                painter.paint(pictures[index / kResolutionCount].recipe,
                              kResolutions[index % kResolutionCount].scale, error);
            if (!raster) {
                return error;
            }
            rasters[index] = std::move(*raster);
            return std::string();
        }));
    // The second pass draws no text with them, so they are released before it starts.
    renderers.clear();
    // A failed picture leaves an empty slot in rasters, so nothing may be packed from them.
    if (!painted) {
        return false;
    }

    // Pictures without a sheet name become files of their own. The map orders sheets by name,
    // which makes the job numbering below repeatable.
    std::map<std::string, std::vector<std::size_t>> sheets;
    std::vector<std::size_t> images;
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        if (pictures[index].sheet.empty()) {
            images.push_back(index);
        } else {
            sheets[pictures[index].sheet].push_back(index);
        }
    }
    std::vector<std::pair<std::string, std::vector<std::size_t>>> sheetList(sheets.begin(),
                                                                            sheets.end());
    // Jobs: every sheet at every resolution, a contact sheet per sheet, every image file.
    const std::size_t sheetJobs = sheetList.size() * kResolutionCount;
    const std::size_t contactJobs = sheetList.size();
    const std::size_t imageJobs = images.size() * kResolutionCount;
    // One more job: the contact sheet of the image files.
    std::vector<std::vector<ManifestEntry>> produced(sheetJobs + contactJobs + imageJobs + 1);
    // The frames point into rasters and do not own pixels. They are sorted by name, so a sheet
    // gets its frames in the same order at both resolutions.
    const auto framesOf = [&](std::size_t sheetIndex, std::size_t resolution) {
        std::vector<SheetFrame> frames;
        for (const std::size_t picture : sheetList[sheetIndex].second) {
            frames.push_back(SheetFrame{pictures[picture].recipe.name,
                                        &rasters[picture * kResolutionCount + resolution]});
        }
        std::sort(frames.begin(), frames.end(),
                  [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
        return frames;
    };
    const bool written = report(runner_.run(produced.size(), [&](std::size_t job, unsigned) {
        std::string error;
        if (job < sheetJobs) {
            const std::size_t sheetIndex = job / kResolutionCount;
            const std::size_t resolution = job % kResolutionCount;
            const std::string& sheet = sheetList[sheetIndex].first;
            // Failure is taken from the error string, which the job returns; an empty string means
            // success.
            SheetWriter::write(sheet, kResolutions[resolution].folder,
                               framesOf(sheetIndex, resolution), textureKey(), tree_, produced[job],
                               error);
            // Frame names are the same at both resolutions, so only the first one lists them;
            // otherwise each frame would appear twice.
            if (resolution == 0) {
                for (const std::size_t picture : sheetList[sheetIndex].second) {
                    produced[job].push_back(ManifestEntry{pictures[picture].recipe.name, "frame",
                                                          sheet + ".plist", -1});
                }
            }
            return error;
        }
        if (job < sheetJobs + contactJobs) {
            const std::size_t sheetIndex = job - sheetJobs;
            const std::string& sheet = sheetList[sheetIndex].first;
            ContactSheet::write(sheet + ".plist", framesOf(sheetIndex, 0),
                                options_.review + "/contact/" + sheet + ".png", error);
            return error;
        }
        // Must be tested before the arithmetic below. In the example above job 17 would give image
        // job 8 and read images[4], one past the end.
        if (job == produced.size() - 1) {
            std::vector<SheetFrame> files;
            for (const std::size_t picture : images) {
                files.push_back(SheetFrame{pictures[picture].recipe.name,
                                           &rasters[picture * kResolutionCount]});
            }
            ContactSheet::write("image files", files, options_.review + "/contact/images.png",
                                error);
            return error;
        }
        // Continuing the example, job 12 is image job 3: images[1] at resolution 1.
        const std::size_t imageJob = job - sheetJobs - contactJobs;
        const std::size_t picture = images[imageJob / kResolutionCount];
        const std::size_t resolution = imageJob % kResolutionCount;
        const PlacedPicture& image = pictures[picture];
        const Raster& raster = rasters[picture * kResolutionCount + resolution];
        // Every format other than "jpg" is written as PNG, and quality matters only for JPEG.
        const std::vector<std::uint8_t> encoded =
            image.format == "jpg" ? raster.encodeJpeg(image.quality) : raster.encodePng(true);
        if (encoded.empty()) {
            return "cannot encode " + image.recipe.name;
        }
        const std::string path =
            std::string(kResolutions[resolution].folder) + "/" + image.recipe.name;
        if (!tree_.write(path, engine::EncryptedTextureCodec::encode(encoded, textureKey()),
                         error)) {
            return error;
        }
        produced[job].push_back(ManifestEntry{path, image.kind, "", -1});
        return std::string();
    }));
    // Merged after the run in job order, so the order of entries does not depend on which worker
    // finished first.
    for (const std::vector<ManifestEntry>& entries : produced) {
        manifest_.add(entries);
    }
    return written;
}

bool ContentGenerator::generateStrings() {
    std::string error;
    std::vector<ManifestEntry> entries;
    if (!StringTableWriter::write(options_.recipes + "/strings.json", tree_, entries, error)) {
        return report({error});
    }
    manifest_.add(entries);
    return true;
}

// Entries are added even when some sounds failed. That does no harm, since run() writes no
// manifest after a failure; scenes and particles work the same way.
bool ContentGenerator::generateSounds() {
    std::vector<ManifestEntry> entries;
    const bool built = report(SoundBuilder::build(recipeFiles("sounds", ".json"), themes_.lists(),
                                                  runner_, tree_, entries));
    manifest_.add(entries);
    return built;
}

// Shaders are copied byte for byte into data/ under their file name. The first failed copy ends
// the loop.
bool ContentGenerator::generateShaders() {
    std::string error;
    for (const std::string& path : recipeFiles("shaders", ".fsh")) {
        std::error_code code;
        const std::string name = std::filesystem::path(path).filename().string();
        const std::string target = tree_.pathOf("data/" + name);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), code);
        // This call sets the error code anew, so a directory that could not be created shows up
        // here as a failed copy.
        std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing,
                                   code);
        if (code) {
            return report({"cannot copy " + path + ": " + code.message()});
        }
        manifest_.add(ManifestEntry{"data/" + name, "shader", "", -1});
    }
    return true;
}

bool ContentGenerator::generateScenes() {
    std::vector<ManifestEntry> entries;
    const bool built = report(
        SceneBuilder::build(recipeFiles("scenes", ".json"), themes_.lists(), tree_, entries));
    manifest_.add(entries);
    return built;
}

bool ContentGenerator::generateParticles() {
    std::vector<ManifestEntry> entries;
    const bool built = report(
        ParticleBuilder::build(recipeFiles("particles", ".json"), themes_.lists(), tree_, entries));
    manifest_.add(entries);
    return built;
}

}  // namespace contentgen
