#pragma once

namespace server {

// slots-sim: per theme, the exact paid spin over every reel-stop combination and a seeded,
// multi-threaded simulation of the features; prints a table or JSON.
class SlotsSim {
public:
    static int run(int argc, char** argv);
};

}  // namespace server
