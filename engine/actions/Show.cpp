/*
 * Shows the target on every update, whatever progress it is given.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float /*t*/) {
    target_->setVisible(true);
}

}  // namespace engine
