#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window grouping node: positioned by its bottom-left corner, scaled and rotated about
// its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
