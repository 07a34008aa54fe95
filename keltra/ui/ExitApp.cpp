/*
 * Passes the request to quit on to the shared director.
 */
#include "keltra/ui/ExitApp.h"

#include "engine/core/Director.h"

namespace Keltra {

void exitApp() {
    engine::Director::getInstance()->end();
}

}  // namespace Keltra
