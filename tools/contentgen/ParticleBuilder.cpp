/*
 * Turns particle recipes into property lists. Each family instance has its config checked, its
 * expressions evaluated and its members converted one by one; the result is written below "data/"
 * and then entered in the manifest list.
 */
#include "tools/contentgen/ParticleBuilder.h"

#include <set>

#include "engine/platform/Plist.h"
#include "tools/contentgen/SceneBuilder.h"

namespace contentgen {
namespace {

std::optional<engine::Value> plistValue(const std::string& key, const RecipeValue& value,
                                        std::string& error) {
    if (value.isNumber()) {
        // This one key is stored as an integer, and the cast drops a fraction: 50.9 becomes 50.
        if (key == "maxParticles") {
            return engine::Value(static_cast<std::int64_t>(value.asNumber()));
        }
        return engine::Value(value.asNumber());
    }
    if (value.isString()) {
        return engine::Value(value.asString());
    }
    if (value.isBool()) {
        return engine::Value(value.asBool());
    }
    if (value.isArray()) {
        engine::ValueVector reals;
        for (const RecipeValue& element : value.asArray()) {
            if (!element.isNumber()) {
                error = "'" + key + "' must hold numbers";
                return std::nullopt;
            }
            reals.emplace_back(element.asNumber());
        }
        return engine::Value(std::move(reals));
    }
    // Null and nested objects end up here, as the branches above cover the other kinds of value.
    error = "'" + key + "' has no particle-file form";
    return std::nullopt;
}

}  // namespace

std::vector<std::string> ParticleBuilder::build(const std::vector<std::string>& files,
                                                const BindingLists& lists, const OutputTree& tree,
                                                std::vector<ManifestEntry>& entries) {
    // Shared by all the files, so a name may occur only once in the whole run.
    std::set<std::string> names;
    const std::string failure = Family::expandFiles(
        files, "particles", lists, [&](const FamilyInstance& instance, const std::string& path) {
            std::string error;
            const std::string name = instance.value.stringOr("name", "");
            RecipeValue config =
                instance.value.find("config") ? *instance.value.find("config") : RecipeValue();
            // The insert is part of the test: it records the name and fails if an earlier instance
            // took it. An empty name stops before the insert.
            if (name.empty() || !names.insert(name).second || !config.isObject() ||
                !config.has("maxParticles")) {
                return path +
                       ": every particle file needs a name of its own and a \"config\" with "
                       "maxParticles ('" +
                       name + "')";
            }
            // Must come before the conversion, because plistValue would write an expression still
            // in text form as a plain string.
            if (!SceneBuilder::evaluateExpressions(config, error)) {
                return path + ": " + name + ": " + error;
            }
            engine::ValueMap root;
            for (const auto& [key, value] : config.asObject()) {
                std::optional<engine::Value> converted = plistValue(key, value, error);
                if (!converted) {
                    return path + ": " + name + ": " + error;
                }
                root[key] = std::move(*converted);
            }
            if (!tree.write("data/" + name, engine::Plist::serialize(root), error)) {
                return error;
            }
            // Added only after the write succeeded, so the manifest does not list a file that
            // failed.
            entries.push_back(ManifestEntry{"data/" + name, "particle", "", -1});
            return std::string();
        });
    if (failure.empty()) {
        return {};
    }
    // The list holds one error at most, since the expansion reports a single string.
    return {failure};
}

}  // namespace contentgen
