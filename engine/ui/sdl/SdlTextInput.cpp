/*
 * Joins SDL's text input to the TextInput singleton. The object registers itself as host when
 * built, starts and stops SDL's input on request, and turns SDL events into edits of the focused
 * box. Keys consumed on press are remembered, so that their release is consumed as well.
 */
#include "engine/ui/sdl/SdlTextInput.h"

#include "engine/core/Director.h"

namespace engine {

SdlTextInput::SdlTextInput() {
    // SDL starts with text input on; the game's keys are plain keys until a box takes the keyboard.
    SDL_StopTextInput();
    TextInput::getInstance().setHost(this);
}

SdlTextInput::~SdlTextInput() {
    // Another host may have taken over since, and it must stay registered.
    if (TextInput::getInstance().getHost() == this) TextInput::getInstance().setHost(nullptr);
    SDL_StopTextInput();
}

void SdlTextInput::startTextInput(const Rect& area) {
    if (const View* view = Director::getInstance()->getView()) {
        // Window pixels, origin top-left, for the IME's candidate window.
        const float designHeight = view->getDesignResolutionSize().height;
        // SDL counts y from the top: with a design height of 960, a top edge at 300 and a scale of
        // 0.5, y is 330.
        SDL_Rect r{static_cast<int>(area.minX() * view->getScaleX()),
                   static_cast<int>((designHeight - area.maxY()) * view->getScaleY()),
                   static_cast<int>(area.size.width * view->getScaleX()),
                   static_cast<int>(area.size.height * view->getScaleY())};
        SDL_SetTextInputRect(&r);
    }
    SDL_StartTextInput();
}

void SdlTextInput::stopTextInput() {
    SDL_StopTextInput();
}

bool SdlTextInput::handleEvent(const SDL_Event& event) {
    auto& input = TextInput::getInstance();
    // Checked before isActive, because Escape or return may have closed the box before the key
    // comes up.
    if (event.type == SDL_KEYUP) return mSwallowKeyUp.erase(event.key.keysym.sym) > 0;
    if (!input.isActive()) return false;
    // While composing, backspace and return do not edit the text here, but they are still
    // swallowed.
    const bool composing = input.focused()->isComposing();
    switch (event.type) {
        case SDL_TEXTINPUT:
            input.insertText(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            input.setComposition(event.edit.text);
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            switch (key) {
                case SDLK_BACKSPACE:
                    if (!composing) input.deleteBackward();
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (!composing) input.returnKey();
                    break;
                case SDLK_ESCAPE:
                    input.dismiss();
                    break;
                case SDLK_v:
                    if (!(event.key.keysym.mod & KMOD_CTRL)) return false;
                    if (char* text = SDL_GetClipboardText()) {
                        input.insertText(text);
                        // SDL hands over ownership of the clipboard string.
                        SDL_free(text);
                    }
                    break;
                default:
                    return false;
            }
            mSwallowKeyUp.insert(key);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
