/*
 * Places the offers by hand-set centres for each combination instead of a general flow. Rate and
 * share turn compact as soon as a daily or video row is present, and are then set from the right
 * edge.
 */
#include "rewards/ShopLayout.h"

std::vector<ShopLayout::Place> ShopLayout::place(const Offers& offers, float rateWidth,
                                                 float shareWidth) {
    const bool rateOrShare = offers.rate || offers.share;
    const bool compact = offers.daily || offers.video;
    const float rightEdge = kWindowWidth - 32.0f;
    std::vector<Place> places;
    float dailyX = 0.0f;
    if (offers.daily) {
        dailyX = rateOrShare ? 194.0f : (offers.video ? 275.0f : 480.0f);
        places.push_back({Daily, false, dailyX});
    }
    if (offers.video) {
        // Daily and video alone stand at 275 and 275 + 320 + 90 = 685; with rate or share they
        // move to 194 and 534.
        const float x = offers.daily ? dailyX + kRowWidth + (rateOrShare ? 20.0f : 90.0f)
                                     : (rateOrShare ? 194.0f : 480.0f);
        places.push_back({Video, false, x});
    }
    float rateX = 0.0f;
    if (offers.rate) {
        rateX = compact ? rightEdge - rateWidth / 2.0f : (offers.share ? 685.0f : 480.0f);
        places.push_back({Rate, compact, rateX});
    }
    if (offers.share) {
        float x = 0.0f;
        if (offers.rate) {
            // Share goes left of rate: full rows stand at 685 and 685 - 410 = 275.
            x = compact ? rateX - (shareWidth + 20.0f) : rateX - 410.0f;
        } else {
            x = compact ? rightEdge - shareWidth / 2.0f : 480.0f;
        }
        places.push_back({Share, compact, x});
    }
    return places;
}
