#include "keltra/ui/TransitionSupport.h"

namespace Keltra {

bool& TransitionSupport::getInstance() {
    static bool allowed = true;
    return allowed;
}

}  // namespace Keltra
