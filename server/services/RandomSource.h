#pragma once

#include "server/math/Random.h"

namespace server {

// Where the randomness of every outcome comes from. Play draws from the operating system's
// entropy; tests hand the server a source whose draws they choose.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // The generator for the next outcome (one spin or one bonus play). It belongs to the calling
    // thread and is valid until that thread's next call.
    virtual Random& next() = 0;
};

}  // namespace server
