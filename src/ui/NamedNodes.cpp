/*
 * Walks a slash-separated path down the node tree, one child name per step, and logs paths that
 * could not be bound.
 */
#include "ui/NamedNodes.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

engine::Node* NamedNodes::find(engine::Node& root, std::string_view path) {
    engine::Node* node = &root;
    std::string_view rest = path;
    while (node != nullptr && !rest.empty()) {
        // "Panel_1/Image_1" looks up "Panel_1" and leaves "Image_1"; with no slash, substr takes
        // the whole rest and the loop ends.
        const std::size_t slash = rest.find('/');
        node = node->getChildByName(std::string(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return node;
}

// Named after the root, so that a line tells which tree lacked the node.
void NamedNodes::logMissing(const engine::Node& root, std::string_view path) {
    engine::Log::missing(engine::MissingResource::NodePath,
                         root.getName() + "/" + std::string(path));
}
