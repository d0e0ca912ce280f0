/*
 * Computes a node's transforms on demand and keeps them until a stale flag or a changed version
 * says otherwise. Callers go from the root down, since nodeToWorld reads the parent's stored
 * matrix and stamp without refreshing them, and worldToNode inverts whatever nodeToWorld last
 * stored.
 */
#include "engine/scene/TransformCache.h"

namespace engine {
namespace {

// Stamps start at 1, which leaves 0 to mean no parent or not yet built.
std::uint64_t nextWorldVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

}  // namespace

void TransformCache::invalidateLocal() {
    nodeToParentStale_ = true;
    parentToNodeStale_ = true;
    worldStale_ = true;
}

const AffineTransform& TransformCache::nodeToParent(const NodeGeometry& geometry) {
    if (nodeToParentStale_) {
        nodeToParent_ = geometry.toParentTransform();
        nodeToParentStale_ = false;
    }
    return nodeToParent_;
}

const AffineTransform& TransformCache::parentToNode(const NodeGeometry& geometry) {
    if (parentToNodeStale_) {
        parentToNode_ = nodeToParent(geometry).inverse();
        parentToNodeStale_ = false;
    }
    return parentToNode_;
}

const AffineTransform& TransformCache::nodeToWorld(const NodeGeometry& geometry,
                                                   const TransformCache* parent) {
    const std::uint64_t parentVersion = parent ? parent->worldVersion_ : 0;
    // If the parent's stamp went from 4 to 9, a child built on 4 rebuilds and takes a new stamp,
    // which in turn makes its own children stale.
    if (worldStale_ || worldBuiltOnParentVersion_ != parentVersion) {
        const AffineTransform& local = nodeToParent(geometry);
        nodeToWorld_ = parent ? local.concat(parent->nodeToWorld_) : local;
        worldBuiltOnParentVersion_ = parentVersion;
        worldVersion_ = nextWorldVersion();
        worldStale_ = false;
    }
    return nodeToWorld_;
}

const AffineTransform& TransformCache::worldToNode() {
    if (worldToNodeVersion_ != worldVersion_) {
        worldToNode_ = nodeToWorld_.inverse();
        worldToNodeVersion_ = worldVersion_;
    }
    return worldToNode_;
}

}  // namespace engine
