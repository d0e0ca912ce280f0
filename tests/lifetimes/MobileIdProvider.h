#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/LumoUtilsMethods.h"
#include "engine/platform/JavaClassProvider.h"
#include "tests/support/GameHarness.h"

// Stands in for the companion class: the harness's device identifier, which a guest signs in
// with.
class MobileIdProvider : public engine::JavaClassProvider {
public:
    std::optional<engine::JavaValue> callStaticMethod(
        std::string_view method, std::string_view signature,
        std::span<const engine::JavaValue> /*arguments*/) override {
        if (method != LumoUtilsMethods::kGetMobileId.name ||
            signature != LumoUtilsMethods::kGetMobileId.signature) {
            return std::nullopt;
        }
        return std::string(GameHarness::kDeviceUID);
    }
};
