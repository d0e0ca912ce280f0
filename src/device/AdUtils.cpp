/*
 * Answers each advertising request with false or a height of 0 and keeps no state, so callers may
 * ask in any order.
 */
#include "device/AdUtils.h"

bool AdUtils::bannerLoad(bool, float) {
    return false;
}

bool AdUtils::bannerShow() {
    return false;
}

bool AdUtils::bannerHide() {
    return false;
}

bool AdUtils::bannerRemove() {
    return false;
}

float AdUtils::bannerHeight() {
    return 0.0f;
}

bool AdUtils::interstitialLoad() {
    return false;
}

bool AdUtils::interstitialShow() {
    return false;
}

bool AdUtils::enable() {
    return false;
}
