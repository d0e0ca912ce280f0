#pragma once

#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/scene/NodeGeometry.h"

namespace engine {

// The transforms of one node, each recomputed only when stale. The world transform carries a
// process-wide version stamp and remembers the parent's stamp it was built on, so that a change
// anywhere above makes it stale without a walk over the subtree.
class TransformCache {
public:
    // The node's own geometry changed.
    void invalidateLocal();
    // The node moved to another parent.
    void invalidateWorld() { worldStale_ = true; }

    const AffineTransform& nodeToParent(const NodeGeometry& geometry);
    const AffineTransform& parentToNode(const NodeGeometry& geometry);
    // `parent` is the parent's cache, its world transform already current; null for a root.
    const AffineTransform& nodeToWorld(const NodeGeometry& geometry, const TransformCache* parent);
    // The inverse of the world transform `nodeToWorld` last returned.
    const AffineTransform& worldToNode();

private:
    AffineTransform nodeToParent_;
    AffineTransform parentToNode_;
    AffineTransform nodeToWorld_;
    AffineTransform worldToNode_;
    bool nodeToParentStale_ = true;
    bool parentToNodeStale_ = true;
    bool worldStale_ = true;
    std::uint64_t worldVersion_ = 0;
    std::uint64_t worldBuiltOnParentVersion_ = 0;
    std::uint64_t worldToNodeVersion_ = 0;
};

}  // namespace engine
