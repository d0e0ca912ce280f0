#pragma once

// SIGTERM and SIGINT as a request to stop a headless run: the handler only notes the signal;
// the frame loops see it after the frame they are in (the save loop after its save) and end
// through the normal shutdown, so that no file is left half-written. A second signal ends the
// process at once, for a run stuck in a wait of its own.
class StopSignals {
public:
    StopSignals() = delete;

    // Catches SIGTERM and SIGINT from now on.
    static void install();
    static bool requested();
    // 128 + the signal once one came (the status a shell reports for a killed program), else
    // `status`.
    static int exitStatus(int status);
};
