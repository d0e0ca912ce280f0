#pragma once

namespace tools {

// slots-probe: hostile clients against a game server on loopback, measured from outside
// (docs/operations.md lists the runs): held slow or silent connections, memory floods and a
// burst of connects.
class SlotsProbe {
public:
    static int run(int argc, char** argv);
};

}  // namespace tools
