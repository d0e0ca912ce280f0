/*
 * Answers a single Java static method and keeps its first argument in `shared`, in call order, for
 * the test to inspect.
 */
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/LumoUtilsMethods.h"
#include "engine/platform/JavaClassProvider.h"

// Stands in for the companion class: records what "appShare" is handed.
class SharingProvider : public engine::JavaClassProvider {
public:
    std::optional<engine::JavaValue> callStaticMethod(
        std::string_view method, std::string_view signature,
        std::span<const engine::JavaValue> arguments) override {
        // Name and signature must both match; another call gets no value and is not recorded.
        if (method != LumoUtilsMethods::kAppShare.name ||
            signature != LumoUtilsMethods::kAppShare.signature) {
            return std::nullopt;
        }
        shared.push_back(std::get<std::string>(arguments[0]));
        // An engaged optional holding `monostate` is a handled call without a result, unlike the
        // `nullopt` above.
        return std::monostate();
    }

    std::vector<std::string> shared;
};
