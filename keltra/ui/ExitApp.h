#pragma once

namespace Keltra {

// Ends the application: the director's main loop stops after the current frame. Saves nothing.
void exitApp();

}  // namespace Keltra
