#pragma once

// The game's advertising hooks: a banner and interstitials. This platform has no advertising
// service, so every request is declined (false) and no ad ever covers the game; the game scene
// still asks at the same moments, so that a platform with ads only fills these in.
class AdUtils {
public:
    AdUtils() = delete;

    static bool bannerLoad(bool atTop, float scale);
    static bool bannerShow();
    static bool bannerHide();
    static bool bannerRemove();
    // The height the banner covers; 0 without a banner.
    static float bannerHeight();
    static bool interstitialLoad();
    static bool interstitialShow();
    // Whether ads are served at all.
    static bool enable();
};
