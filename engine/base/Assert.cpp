/*
 * Routes failed assertions to one replaceable handler.
 */
#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

void abortingHandler(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}

AssertHandler currentHandler = abortingHandler;

}  // namespace

void setAssertHandler(AssertHandler handler) {
    // Null restores the default, so `currentHandler` can be called without a check.
    currentHandler = handler ? handler : abortingHandler;
}

AssertHandler assertHandler() {
    return currentHandler;
}

void reportAssertFailure(const char* condition, const char* file, int line) {
    // If the handler returns, execution carries on after the failed assertion.
    currentHandler(condition, file, line);
}

}  // namespace engine
