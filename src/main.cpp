#include <cstdio>

#include "app/LaunchOptions.h"

int main(int argc, char** argv) {
    const LaunchOptions options = LaunchOptions::parse(argc, argv);
    if (options.exitCode) {
        return *options.exitCode;
    }
    std::printf("slots: built; the playable game is not assembled yet (data directory: %s)\n",
                options.dataDirectory.c_str());
    return 0;
}
