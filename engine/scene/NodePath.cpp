/*
 * Follows the names of a path down from a root, one direct child per name, and logs a path that
 * leads nowhere.
 */
#include "engine/scene/NodePath.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace engine {

Node* NodePath::find(Node* root, std::string_view path) {
    Node* node = walk(root, path);
    if (!node) {
        logMissing(path);
    }
    return node;
}

Node* NodePath::walk(Node* root, std::string_view path) {
    Node* node = root;
    std::size_t begin = 0;
    while (node && begin < path.size()) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        // Empty parts are skipped, so "/A//B/" leads where "A/B" does.
        if (slash > begin) {
            node = node->getChildByName(std::string(path.substr(begin, slash - begin)));
        }
        // After the last name this passes the end and stops the loop.
        begin = slash + 1;
    }
    return node;
}

void NodePath::logMissing(std::string_view path) {
    Log::missing(MissingResource::NodePath, path);
}

}  // namespace engine
