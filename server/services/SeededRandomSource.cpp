/*
 * Reseeds a thread-local generator from an atomic counter on each draw.
 */
#include "server/services/SeededRandomSource.h"

namespace server {

Random& SeededRandomSource::next() {
    thread_local Random random{0};
    random = Random(nextSeed_.fetch_add(1));
    return random;
}

}  // namespace server
