/*
 * Hides the target on every update, whatever progress it is given.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float /*t*/) {
    target_->setVisible(false);
}

}  // namespace engine
