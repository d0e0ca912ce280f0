#pragma once

#include <string>

#include "app/EmbeddedServer.h"
#include "app/LaunchOptions.h"

// The desktop program: applies the command line (language, data directory), starts the
// embedded reference server unless another server was named, and then plays in the "Slots"
// window, plays the headless tour, stops at the first drawn frame for the cold-start
// benchmark, or plays the memory rounds. The server stops when the game ends. The headless
// record tools (save loop, record print) work on the data directory's store alone, without a
// server or a view.
class GameLauncher {
public:
    // Blocks from this size on are mapped on their own: a 512 x 512 picture and more.
    static constexpr int kMmapThresholdBytes = 1 << 20;

    explicit GameLauncher(LaunchOptions options);

    // The process exit status; 128 + the signal for a headless run stopped by SIGTERM or SIGINT.
    int run();

    // Where the generated content lies: "content" beside the folder of the executable.
    static std::string contentRoot();

private:
    // Blocks of a picture's size and more (decoded pictures, the driver's copies of them) get
    // pages of their own that go back to the system when freed.
    static void keepLargeBlocksMapped();
    // Whether a window can be shown: an X11 or Wayland display, or a video driver named.
    static bool hasDisplay();
    int runHeadless();
    bool prepare();
    // The language, the content root and the data directory of the run.
    bool prepareFiles();
    int runRecordTool();
    // The social-login service of the run: a named sign-in with --social-name, else the
    // system browser's in the window (the tour installs its own named one).
    void installSocialLogin() const;
    int playInWindow();
    int playTour();
    int playFaultTour();
    int runUntilFirstFrame();
    // With SDL_mixer on its silent driver, so that the sounds the screens load count.
    int playMemoryRounds();

    LaunchOptions options_;
    EmbeddedServer server_;
};
