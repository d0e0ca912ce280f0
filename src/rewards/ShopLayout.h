#pragma once

#include <vector>

// Which free offers the shop shows and where: the daily (tag 1), video (2), rate (3) and share
// (4) offers in the band below the separator, rate and share in their compact form beside a
// daily or video row. Pure.
class ShopLayout {
public:
    enum Tag { Daily = 1, Video = 2, Rate = 3, Share = 4 };
    static constexpr float kWindowWidth = 960.0f;
    static constexpr float kRowWidth = 320.0f;
    static constexpr float kBandY = 53.0f;

    struct Offers {
        bool daily = false;
        bool video = false;
        bool rate = false;
        bool share = false;
    };
    struct Place {
        int tag;
        bool compact;
        // The button's centre in the window.
        float x;

        bool operator==(const Place&) const = default;
    };

    // The offers shown, in tag order; `rateWidth` and `shareWidth` are the compact forms' widths.
    static std::vector<Place> place(const Offers& offers, float rateWidth, float shareWidth);
};
