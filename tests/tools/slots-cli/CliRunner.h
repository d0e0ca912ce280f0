/*
 * Runs slots-cli inside the test's own process, with string streams in place of the console, and
 * returns the exit code with both texts.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/slots-cli/SlotsCli.h"

// What one run of slots-cli printed and returned.
struct CliOutcome {
    int exitCode;
    std::string out;
    std::string err;
};

inline CliOutcome runSlotsCli(std::vector<std::string> arguments) {
    // Inserted before the pointers are taken, because growing the vector may move the strings they
    // point into.
    arguments.insert(arguments.begin(), "slots-cli");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = tools::SlotsCli(out, err).run(static_cast<int>(argv.size()), argv.data());
    return {exitCode, out.str(), err.str()};
}
