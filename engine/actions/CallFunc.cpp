#include "engine/actions/CallFunc.h"

#include <utility>

#include "engine/base/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return static_cast<bool>(function_);
}

void CallFunc::update(float /*t*/) {
    const RefPtr<CallFunc> keepAlive = this;  // the function may drop the last owner
    function_();
}

}  // namespace engine
