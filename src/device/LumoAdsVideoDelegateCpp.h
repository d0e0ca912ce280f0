#pragma once

// Told by a rewarded-video service how a shown video ended.
class LumoAdsVideoDelegateCpp {
public:
    virtual ~LumoAdsVideoDelegateCpp() = default;

    // The player watched the video to its end and earned the reward (`rewarded`), or closed it
    // early.
    virtual void videoAdsDidClose(bool rewarded) = 0;
};
