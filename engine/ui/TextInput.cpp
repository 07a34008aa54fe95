/*
 * Passes keyboard input from the host to the one focused client and reports false when there is
 * none. focus, release and dismiss move that focus and start or stop the host's keyboard to match.
 */
#include "engine/ui/TextInput.h"

#include "engine/base/ProcessState.h"

namespace engine {

namespace {
void resetTextInput() {
    TextInput::getInstance().reset();
}
}  // namespace

TextInput& TextInput::getInstance() {
    static TextInput instance;
    return instance;
}

static ResetOnTestStart gReset{"TextInput", &resetTextInput};

void TextInput::reset() {
    mFocused = nullptr;
    mHost = nullptr;
}

void TextInput::setHost(TextInputHost* host) {
    // The old host's keyboard is closed; the new host starts at the next focus call.
    if (mHost && mFocused) mHost->stopTextInput();
    mHost = host;
}

void TextInput::focus(TextInputClient* client, const Rect& area) {
    if (!client) return;
    if (mFocused && mFocused != client) {
        TextInputClient* previous = mFocused;
        // Cleared first, so if the previous client calls release from textInputEnded, it does
        // nothing and the keyboard stays up.
        mFocused = nullptr;
        previous->textInputEnded();
    }
    mFocused = client;
    if (mHost) mHost->startTextInput(area);
}

void TextInput::release(TextInputClient* client) {
    if (!client || client != mFocused) return;
    mFocused = nullptr;
    if (mHost) mHost->stopTextInput();
}

bool TextInput::insertText(std::string_view text) {
    if (!mFocused) return false;
    mFocused->insertText(text);
    return true;
}

bool TextInput::setComposition(std::string_view text) {
    if (!mFocused) return false;
    mFocused->setComposition(text);
    return true;
}

bool TextInput::deleteBackward() {
    if (!mFocused) return false;
    mFocused->deleteBackward();
    return true;
}

bool TextInput::returnKey() {
    if (!mFocused) return false;
    mFocused->returnKey();
    return true;
}

void TextInput::dismiss() {
    TextInputClient* client = mFocused;
    // Focus is gone before the client hears of it, so the client may take it again from
    // textInputEnded.
    release(client);
    if (client) client->textInputEnded();
}

}  // namespace engine
