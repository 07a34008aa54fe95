#pragma once

#include <SDL.h>

#include <set>

#include "engine/ui/TextInput.h"

namespace engine {

// The desktop's keyboard for edit boxes: SDL's text input, started while a box has the keyboard, with
// the IME's composition, backspace, return, Escape (closes the keyboard) and Ctrl+V (pastes the
// clipboard as typed text). Made after the window; it is the TextInput host while it lives.
class SdlTextInput final : public TextInputHost {
public:
    SdlTextInput();
    ~SdlTextInput() override;
    SdlTextInput(const SdlTextInput&) = delete;
    SdlTextInput& operator=(const SdlTextInput&) = delete;

    void startTextInput(const Rect& area) override;
    void stopTextInput() override;

    // True when the event was text input's and must reach nothing else (backspace is not the back key
    // while typing).
    bool handleEvent(const SDL_Event& event);

private:
    std::set<SDL_Keycode> mSwallowKeyUp;
};

}  // namespace engine
