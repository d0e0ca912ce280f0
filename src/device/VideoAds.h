#pragma once

class LumoAdsVideoDelegateCpp;

// Rewarded video ads. This platform has no video-ad service: no video is ever ready, so the
// lobby and the shop never offer a video reward, and loading or showing one does nothing (the
// delegate is never called).
class VideoAds {
public:
    VideoAds() = delete;

    // The listener told how a shown video ended; null clears it.
    static void setDelegate(LumoAdsVideoDelegateCpp* listener);
    static void load();
    static void show();
    static bool isReady();
};
