#pragma once

#include <optional>
#include <string>

// What the desktop program was asked to do on its command line.
struct LaunchOptions {
    // Server to talk to; empty means the embedded reference server is started.
    std::optional<std::string> serverUrl;
    // Writable directory of the local player store, settings, caches and the embedded
    // server's database.
    std::string dataDirectory;
    // "en" or "zh"; empty means the system's language.
    std::string language;
    // Plays without a window (off-screen OpenGL, the virtual frame clock).
    bool headless = false;
    // With `headless`: play the tour and write its pictures and tour.json here.
    std::optional<std::string> tourDirectory;
    // The data directory starts empty: a tour without --data-dir plays a new player in
    // DIR/data, so that every run of it sees the same game.
    bool freshDataDirectory = false;
    // With `tour`: play the fault tour's cell ENDPOINT:FAULT (FaultTour) instead of the tour,
    // with the client's read time-out in milliseconds.
    std::string fault;
    int faultReadTimeoutMs = 4000;
    // With `headless`: stop at the first drawn frame of the first scene and print its
    // monotonic time ("first-frame-ns N"), for the cold-start benchmark.
    bool untilFirstFrame = false;
    // With `headless`: save the player record over and over until killed (RecordSaveLoop),
    // or print it as the game loads it (RecordPrinter); no server, no view.
    bool recordSaveLoop = false;
    bool showRecord = false;
    // With `headless`: enter and leave every screen this many rounds and print what the
    // engine's caches and the process held after each visit (MemoryRounds, as JSON).
    int memoryRounds = 0;
    // Signs in to the social network with the development identity provider under this name,
    // without a browser (headless runs, the tour); empty means the browser's sign-in.
    std::string socialName;
    // Set when parsing ended the run (help printed or an error); the process exits with it.
    std::optional<int> exitCode;

    // Parses `slots [--server URL] [--data-dir DIR] [--language en|zh] [--social-name NAME]
    // [--headless (--tour DIR [--fault ENDPOINT:FAULT [--fault-read-timeout MS]] |
    // --until-first-frame | --memory-rounds N | --record-save-loop | --show-record)]` (or
    // `--fault-endpoints`, which prints the endpoints and ends the run with 0); the data
    // directory defaults to $XDG_DATA_HOME/slots, else ~/.local/share/slots (for the tour:
    // DIR/data, emptied first).
    static LaunchOptions parse(int argc, char** argv);
    static std::string defaultDataDirectory();
};
