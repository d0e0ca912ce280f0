/*
 * Parses the command line, prepares the shared libraries, runs the generator and turns its outcome
 * into the exit code, with its errors on stderr. A parse error or a help request returns from main
 * before any of that setup.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

#include <SDL_image.h>

#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/TextRenderer.h"

int main(int argc, char** argv) {
    CLI::App app{"Builds the game's content root from the recipes in content/."};
    contentgen::GeneratorOptions options;
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of one
    // thread. The value is only a default that --jobs replaces.
    options.threads = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--recipes", options.recipes, "the recipe folder (content/ of the source tree)")
        ->required();
    app.add_option("--out", options.output, "the content root to write (it is replaced)")
        ->required();
    app.add_option("--review", options.review, "where the manifest and the contact sheets go")
        ->required();
    app.add_option("--jobs", options.threads, "worker threads");
    CLI11_PARSE(app, argc, argv);

    // Fonts and image codecs are set up once, before the workers share them.
    contentgen::TextRenderer().unknownGlyphs("0 \xe4\xb8\xad \xf0\x9f\x8d\x92", true);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    contentgen::ContentGenerator generator(options);
    const bool generated = generator.run();
    for (const std::string& error : generator.errors()) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
    }
    IMG_Quit();
    return generated ? 0 : 1;
}
