/*
 * Turns scene recipes into JSON documents under "data/", with a manifest entry for each one
 * written. build() gives Family::expandFiles a callback that copies an instance's scene, stamps
 * its format and version, evaluates expressions, collects node paths, checks the timeline and
 * writes the result. The order matters: "=expression" strings must be numbers before
 * checkTimeline() tests durations and frames, and the node paths must be complete before track
 * targets are looked up.
 */
#include "tools/contentgen/SceneBuilder.h"

#include <set>

#include "tools/contentgen/Expression.h"

namespace contentgen {
namespace {

// Types are compared exactly, so "sprite" is refused.
const std::set<std::string, std::less<>> kNodeTypes = {"Node",      "Panel",    "Sprite",
                                                       "NineSlice", "Label",    "CharMapLabel",
                                                       "Button",    "Particle", "SceneFile"};
// The properties a track may animate; a track without "property" reads as an empty string and is
// refused too.
const std::set<std::string, std::less<>> kProperties = {
    "position", "scale", "rotation", "opacity", "color", "visible", "picture"};

// Collects the paths of named nodes ("A", "A/B") and checks every node's type.
bool collectNodes(const RecipeValue& node, const std::string& prefix, std::set<std::string>& paths,
                  std::string& error) {
    // A missing type, or a node that is no object, gives an empty string here and fails the check
    // below.
    const std::string type = node.stringOr("type", "");
    if (!kNodeTypes.contains(type)) {
        error = "unknown node type '" + type + "'";
        return false;
    }
    const RecipeValue* children = node.find("children");
    if (!children) {
        return true;
    }
    if (!children->isArray()) {
        error = "\"children\" must be an array";
        return false;
    }
    // Paths start below the root, whose own name is left out: its child A is "A", and B inside
    // that is "A/B".
    for (const RecipeValue& child : children->asArray()) {
        const std::string name = child.stringOr("name", "");
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        if (!name.empty()) {
            paths.insert(path);
        }
        // An unnamed node adds a "?" step, so B inside an unnamed child of A is recorded as
        // "A/?/B" and does not pass for "A/B".
        if (!collectNodes(child, name.empty() ? prefix + "/?" : path, paths, error)) {
            return false;
        }
    }
    return true;
}

// Checks the tracks against the collected paths and the duration. `lastFrame` is set as soon as
// the duration is valid, even if a track fails later.
bool checkTimeline(const RecipeValue& timeline, const std::set<std::string>& paths, int& lastFrame,
                   std::string& error) {
    const RecipeValue* duration = timeline.find("duration");
    if (!duration || !duration->isNumber() || duration->asNumber() < 0) {
        error = "a timeline needs a \"duration\" of 0 or more";
        return false;
    }
    // A fraction is cut off: a duration of 60.5 allows keys up to frame 60.
    lastFrame = static_cast<int>(duration->asNumber());
    const RecipeValue* tracks = timeline.find("tracks");
    // Missing tracks, or a value that is no array, count as none. The expression gives a temporary
    // array, which the loop keeps alive.
    for (const RecipeValue& track :
         tracks && tracks->isArray() ? tracks->asArray() : RecipeValue::Array{}) {
        const std::string target = track.stringOr("target", "");
        // An empty or absent target passes; the root has no path in `paths`.
        if (!target.empty() && !paths.contains(target)) {
            error = "a track targets '" + target + "', which names no node";
            return false;
        }
        if (!kProperties.contains(track.stringOr("property", ""))) {
            error = "a track of '" + target + "' animates an unknown property";
            return false;
        }
        const RecipeValue* keys = track.find("keys");
        if (!keys || !keys->isArray() || keys->asArray().empty()) {
            error = "a track of '" + target + "' has no keys";
            return false;
        }
        // Starting below 0 lets the first key sit on frame 0. The strict comparison refuses
        // repeats: frames 0, 10, 10 fail at the third key.
        double previous = -1;
        for (const RecipeValue& key : keys->asArray()) {
            const RecipeValue* frame = key.find("frame");
            if (!frame || !frame->isNumber() || frame->asNumber() <= previous ||
                frame->asNumber() > lastFrame || !key.has("value")) {
                error = "the keys of '" + target + "' need increasing frames within 0-" +
                        std::to_string(lastFrame) + " and a value";
                return false;
            }
            previous = frame->asNumber();
        }
    }
    return true;
}

}  // namespace

bool SceneBuilder::evaluateExpressions(RecipeValue& value, std::string& error) {
    // A lone "=" has nothing to evaluate and stays text.
    if (value.isString() && value.asString().size() > 1 && value.asString().front() == '=') {
        const std::optional<double> number =
            Expression::evaluate(value.asString().substr(1), {}, error);
        if (!number) {
            return false;
        }
        value = RecipeValue(*number);
        return true;
    }
    if (value.isArray()) {
        for (RecipeValue& element : value.asArray()) {
            // Stops at the first failure; elements before it have already been replaced.
            if (!evaluateExpressions(element, error)) {
                return false;
            }
        }
    }
    if (value.isObject()) {
        // Only member values are evaluated; a key that begins with "=" keeps its text.
        for (auto& [key, member] : value.asObject()) {
            if (!evaluateExpressions(member, error)) {
                return false;
            }
        }
    }
    return true;
}

std::vector<std::string> SceneBuilder::build(const std::vector<std::string>& files,
                                             const BindingLists& lists, const OutputTree& tree,
                                             std::vector<ManifestEntry>& entries) {
    // Lives outside the callback, so a name used twice is caught across files as well.
    std::set<std::string> names;
    const std::string failure = Family::expandFiles(
        files, "scenes", lists, [&](const FamilyInstance& instance, const std::string& path) {
            std::string error;
            const std::string name = instance.value.stringOr("name", "");
            const RecipeValue* scene = instance.value.find("scene");
            // This test also records the name: insert() runs only when the name is not empty, and
            // its `second` is false for a repeat.
            if (name.empty() || !names.insert(name).second || !scene || !scene->isObject() ||
                !scene->has("root")) {
                return path +
                       ": every scene needs a name of its own and a \"scene\" with a "
                       "\"root\" ('" +
                       name + "')";
            }
            // The instance is const, so the changes go into a copy. insert_or_assign() also
            // overrides a "format" or "version" that the recipe brings along.
            RecipeValue document = *scene;
            document.asObject().insert_or_assign("format", RecipeValue("slots-scene"));
            document.asObject().insert_or_assign("version", RecipeValue(1));
            std::set<std::string> paths;
            // Stays -1 for a scene without a timeline and goes into the manifest entry that way.
            int lastFrame = -1;
            // The chain stops at the first step that fails, with `error` set by it. "root" was
            // found above, so dereferencing it here is valid.
            if (!evaluateExpressions(document, error) ||
                !collectNodes(*document.find("root"), "", paths, error) ||
                (document.has("timeline") &&
                 !checkTimeline(*document.find("timeline"), paths, lastFrame, error))) {
                return path + ": scene '" + name + "': " + error;
            }
            if (!tree.write("data/" + name, document.toJson() + "\n", error)) {
                return error;
            }
            entries.push_back(ManifestEntry{"data/" + name, "scene", "", lastFrame});
            return std::string();
        });
    if (failure.empty()) {
        return {};
    }
    return {failure};
}

}  // namespace contentgen
