/*
 * Holds the parsed theme data and answers lookups on it. Parsing is left to the reader, and the
 * built-in catalog is that same parse applied to the embedded text.
 */
#include "server/math/ThemeCatalog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "server/math/EmbeddedThemes.h"
#include "server/math/ThemeCatalogReader.h"

namespace server {

ThemeCatalog::ThemeCatalog(std::vector<ThemeInfo> themes, Paytable paytable, BonusRing bonusRing,
                           int bigWinMultiple, double chipValueInTotalBets)
    : themes_(std::move(themes)),
      paytable_(std::move(paytable)),
      bonusRing_(std::move(bonusRing)),
      bigWinMultiple_(bigWinMultiple),
      chipValueInTotalBets_(chipValueInTotalBets) {}

std::optional<ThemeCatalog> ThemeCatalog::parse(std::string_view json, std::string& error) {
    return ThemeCatalogReader::read(json, error);
}

const ThemeCatalog& ThemeCatalog::builtIn() {
    // Parsed on the first call and kept until the program ends; the language makes this
    // initialization happen once even when several threads arrive together.
    static const ThemeCatalog catalog = [] {
        std::string error;
        std::optional<ThemeCatalog> parsed = parse(builtInText(), error);
        if (!parsed) {
            std::fprintf(stderr, "the built-in theme file is broken: %s\n", error.c_str());
            std::abort();
        }
        return std::move(*parsed);
    }();
    return catalog;
}

std::string_view ThemeCatalog::builtInText() {
    return embeddedThemesJson();
}

std::int64_t ThemeCatalog::chipValueMicros(std::int64_t totalBetMicros) const {
    // A total bet of 2000000 at 0.25 total bets per chip gives 500000.
    return std::llround(static_cast<double>(totalBetMicros) * chipValueInTotalBets_);
}

// The pointer refers into this catalog's own list, so it must not outlive the catalog.
const ThemeInfo* ThemeCatalog::find(int number) const {
    for (const ThemeInfo& theme : themes_) {
        if (theme.number == number) {
            return &theme;
        }
    }
    return nullptr;
}

}  // namespace server
