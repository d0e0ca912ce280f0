#pragma once

namespace engine {

// Called when a programmer error is detected; the default handler prints the failed condition
// and aborts. Tests install their own handler to observe the failure.
using AssertHandler = void (*)(const char* condition, const char* file, int line);

void setAssertHandler(AssertHandler handler);
AssertHandler assertHandler();
void reportAssertFailure(const char* condition, const char* file, int line);

}  // namespace engine

// Checks a programmer assumption in every build type; runtime failures are values, not asserts.
#define ENGINE_ASSERT(condition)                                           \
    do {                                                                   \
        if (!(condition)) {                                                \
            ::engine::reportAssertFailure(#condition, __FILE__, __LINE__); \
        }                                                                  \
    } while (false)
