/*
 * Parses the command line, then exits with the code parsing gave or runs the game.
 */
#include "app/GameLauncher.h"
#include "app/LaunchOptions.h"

int main(int argc, char** argv) {
    LaunchOptions options = LaunchOptions::parse(argc, argv);
    if (options.exitCode) {
        return *options.exitCode;
    }
    return GameLauncher(std::move(options)).run();
}
