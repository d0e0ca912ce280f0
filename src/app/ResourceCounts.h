#pragma once

#include <cstddef>
#include <string>

// What the engine's caches hold and what the process occupies at one moment: the figures a
// screen must give back when it leaves.
struct ResourceCounts {
    std::size_t textures = 0;
    std::size_t spriteFrames = 0;
    // 0 while no audio service is installed.
    std::size_t effects = 0;
    // The resident set (VmRSS of /proc/self/status); 0 where it cannot be read.
    std::size_t residentKilobytes = 0;
    // Of it, the pages no file backs (heaps, mapped blocks, stacks; "Anonymous" of
    // /proc/self/smaps_rollup): what the process made, without the libraries' code it runs
    // (the software GL driver's LLVM alone is some 54 MB of it). 0 where it cannot be read.
    std::size_t anonymousKilobytes = 0;

    static ResourceCounts sample();
    // Whether no cache count grew by more than `fraction` over `first`'s (nor the resident set,
    // when `withMemory`).
    bool within(const ResourceCounts& first, double fraction, bool withMemory) const;
    // {"textures":N,"spriteFrames":N,"effects":N,"rssKb":N,"anonKb":N}
    std::string toJson() const;
};
