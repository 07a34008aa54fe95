#include "keltra/ui/TransitionSupport.h"

#include "engine/base/ProcessState.h"

namespace Keltra {

bool& TransitionSupport::getInstance() {
    static bool allowed = true;
    return allowed;
}

namespace {
// A test that ends inside a transition must not leave the next one unable to change scenes.
void resetGuard() {
    TransitionSupport::getInstance() = true;
}
engine::ResetOnTestStart gReset{"TransitionSupport", &resetGuard};
}  // namespace

}  // namespace Keltra
