#pragma once

// The four leaderboards: the request's "what", the tab's title key, the value's picture and
// how the value is printed.
struct RankCategory {
    static constexpr int kCount = 4;

    const char* titleKey;
    const char* valuePicture;
    // A printf format for a long double, or null to show the value as received.
    const char* valueFormat;

    // The category of `what`, clamped to the four.
    static const RankCategory& of(int what);
};
