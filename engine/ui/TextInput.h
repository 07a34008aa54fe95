#pragma once

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

// What takes typed text: the edit box that has the keyboard.
class TextInputClient {
public:
    // Committed text (a key, an IME's result, a paste), UTF-8 as the host got it.
    virtual void insertText(std::string_view text) = 0;
    // The IME's text being composed, shown but not yet part of the text; empty when none.
    virtual void setComposition(std::string_view text) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnKey() = 0;
    // The keyboard went away (another client took it, or the host closed it).
    virtual void textInputEnded() = 0;
    virtual bool isComposing() const = 0;

protected:
    ~TextInputClient() = default;
};

// The host's keyboard: shown while some client has it.
class TextInputHost {
public:
    virtual ~TextInputHost() = default;
    // `area` is the client's rectangle in design points, for placing an IME's candidate window.
    virtual void startTextInput(const Rect& area) = 0;
    virtual void stopTextInput() = 0;
};

// Routes the host's keyboard to at most one client. The desktop host feeds it from its window's text
// events; tests call the same entry points (or an edit box's own type()). Main thread only.
class TextInput {
public:
    static TextInput& getInstance();

    // Not owned; null leaves text input without a keyboard (headless).
    void setHost(TextInputHost* host);
    TextInputHost* getHost() const { return mHost; }

    // Gives the keyboard to `client`; a client that had it is told it ended.
    void focus(TextInputClient* client, const Rect& area);
    // Takes the keyboard from `client` when it has it, without telling it.
    void release(TextInputClient* client);
    TextInputClient* focused() const { return mFocused; }
    bool isActive() const { return mFocused != nullptr; }

    // Host side: each goes to the focused client, if any; false when none took it.
    bool insertText(std::string_view text);
    bool setComposition(std::string_view text);
    bool deleteBackward();
    bool returnKey();
    // The host closed the keyboard.
    void dismiss();

    void reset();

private:
    TextInput() = default;
    TextInputHost* mHost = nullptr;
    TextInputClient* mFocused = nullptr;
};

}  // namespace engine
