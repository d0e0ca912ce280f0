/*
 * The listener is dropped and readiness is a constant false.
 */
#include "device/VideoAds.h"

void VideoAds::setDelegate(LumoAdsVideoDelegateCpp*) {}

void VideoAds::load() {}

void VideoAds::show() {}

bool VideoAds::isReady() {
    return false;
}
