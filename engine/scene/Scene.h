#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree the Director runs; it covers the window (the Director's win size).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
