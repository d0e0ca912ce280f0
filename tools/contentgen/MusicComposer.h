#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

// A looping background track from a few musical settings: a chord progression in a mode at a
// tempo, a pad, a bass line, an optional arpeggio, a seeded melody in two alternating phrases
// and a drum pattern. The loop lasts whole bars, at least "seconds" long. Deterministic.
class MusicComposer {
public:
    static std::optional<std::vector<float>> compose(const RecipeValue& music, std::string& error);
};

}  // namespace contentgen
