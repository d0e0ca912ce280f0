#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/contentgen/RecipeValue.h"
#include "tools/contentgen/Synthesizer.h"

namespace contentgen {

// Reads the voices of a sound recipe: one JSON voice may stand for several notes ("chord":
// semitone offsets at once, "arp": offsets one "step" apart, "repeat" times "every" seconds).
// Pitches are "note" (MIDI) or "freq" (Hz), glides "toNote" or "toFreq"; numbers may be
// expressions. See docs/content.md.
class VoiceReader {
public:
    static std::optional<std::vector<Voice>> read(const RecipeValue& voice, std::string& error);
    // A voice's settings from its JSON, without its pitch and start (the music composer sets
    // those per note).
    static std::optional<Voice> readTimbre(const RecipeValue& voice, std::string& error);
};

}  // namespace contentgen
