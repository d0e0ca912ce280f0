/*
 * Turns the command line into a LaunchOptions value with CLI11. Options are first bound to fields
 * or local strings, then parsed, then checked for rules that span several of them, and last the
 * local strings are moved into the optional fields. Help, errors and the endpoint listing all
 * leave through one catch block that sets exitCode, so a caller has to look at exitCode before it
 * uses the other fields.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/FaultMessages.h"

LaunchOptions LaunchOptions::parse(int argc, char** argv) {
    LaunchOptions options;
    // Set before the options are bound: the value survives when --data-dir is absent, and
    // capture_default_str shows it in the help.
    options.dataDirectory = defaultDataDirectory();

    CLI::App app{"Slots: a social-casino slot game"};
    // Plain strings, copied into the optional fields after parsing just when they hold text, so an
    // empty argument counts as not given.
    std::string serverUrl;
    std::string tourDirectory;
    app.add_option("--server", serverUrl, "Game server base URL (default: embedded server)");
    app.add_option("--data-dir", options.dataDirectory, "Directory of the local player data")
        ->capture_default_str();
    app.add_option("--language", options.language, "Language of the game (default: the system's)")
        ->check(CLI::IsMember({"en", "zh"}));
    app.add_option("--social-name", options.socialName,
                   "Sign in to the social network under this name, without a browser")
        ->check([](const std::string& name) {
            return name.empty() ? std::string("the social name is empty") : std::string();
        });
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Play without a window (off-screen OpenGL)");
    app.add_option("--tour", tourDirectory,
                   "Play the tour of every screen; pictures and tour.json go to this directory")
        ->needs(headless);
    CLI::Option* fault =
        app.add_option("--fault", options.fault,
                       "With --tour: spoil the first exchange with an endpoint (ENDPOINT:FAULT, "
                       "FAULT one of close, delay, http-500, garbage, stale-lt, foreign-uid) and "
                       "check what the game shows; writes DIR/fault.json");
    app.add_flag_callback(
        "--fault-endpoints",
        [] {
            for (const std::string& endpoint : FaultMessages::endpoints()) {
                std::cout << endpoint << '\n';
            }
            // CLI::Success is a ParseError too, so it ends the parse, skips the checks that follow
            // it and becomes exit code 0 below.
            throw CLI::Success();
        },
        "Print the endpoints --fault takes, one a line, and stop");
    app.add_option("--fault-read-timeout", options.faultReadTimeoutMs,
                   "With --fault: the client's read time-out in milliseconds")
        ->needs(fault)
        ->check(CLI::Range(500, 60'000))
        ->capture_default_str();
    app.add_flag("--until-first-frame", options.untilFirstFrame,
                 "Stop at the first drawn frame of the first scene (cold-start benchmark)")
        ->needs(headless);
    app.add_flag("--record-save-loop", options.recordSaveLoop,
                 "Save the player record over and over until killed (killed-client check)")
        ->needs(headless);
    app.add_flag("--show-record", options.showRecord,
                 "Print the player record as the game loads it, with its digest's state")
        ->needs(headless);
    // Zero is refused here, so memoryRounds > 0 below means that the option was given.
    app.add_option("--memory-rounds", options.memoryRounds,
                   "Enter and leave every screen N times; print the caches after each visit")
        ->check(CLI::PositiveNumber)
        ->needs(headless);
    try {
        app.parse(argc, argv);
        if (!options.fault.empty() && tourDirectory.empty()) {
            throw CLI::ValidationError("--fault", "needs --tour DIR");
        }
        // Counts the kinds of run asked for. --headless alone gives 0 and --headless --tour out
        // --show-record gives 2; both are refused, as a headless run does exactly one thing.
        const int runs =
            static_cast<int>(!tourDirectory.empty()) + static_cast<int>(options.untilFirstFrame) +
            static_cast<int>(options.memoryRounds > 0) + static_cast<int>(options.recordSaveLoop) +
            static_cast<int>(options.showRecord);
        if (options.headless && runs != 1) {
            throw CLI::ValidationError("--headless",
                                       "needs one of --tour DIR, --until-first-frame, "
                                       "--memory-rounds N, --record-save-loop, --show-record");
        }
    } catch (const CLI::ParseError& error) {
        // Prints the help or the error and returns the code to exit with, 0 for help. serverUrl
        // and tourDirectory are still unset on this path.
        options.exitCode = app.exit(error);
        return options;
    }
    if (!serverUrl.empty()) {
        options.serverUrl = serverUrl;
    }
    if (!tourDirectory.empty()) {
        options.tourDirectory = tourDirectory;
        // Asks whether the option was given, not what it holds: an explicit --data-dir is kept and
        // not marked fresh, while --tour out alone plays in out/data.
        if (app.count("--data-dir") == 0) {
            options.dataDirectory = tourDirectory + "/data";
            options.freshDataDirectory = true;
        }
    }
    return options;
}

std::string LaunchOptions::defaultDataDirectory() {
    // A variable that is set but empty counts as unset. With neither XDG_DATA_HOME nor HOME the
    // result is ./.local/share/slots, relative to the working directory.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::string(dataHome) + "/slots";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/slots";
}
