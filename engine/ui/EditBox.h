#pragma once

#include <string>
#include <string_view>

#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/TextInput.h"

namespace engine {

class EditBox;

// Hears what the player does with an edit box.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // Before a change: `incoming` is the whole text the box is about to hold (its rules already applied);
    // `textToUse` starts equal to it and may be rewritten. What it holds on return, cut to the rules
    // again, becomes the text.
    virtual void editBoxTextWillChange(EditBox*, const std::string& /*incoming*/,
                                       std::string& /*textToUse*/) {}
    // After a change by the player. Setting the text from here does not call it again.
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    // The return key of a single-line box; the keyboard has already closed.
    virtual void editBoxReturn(EditBox* box) = 0;
};

// A one-field text input: a nine-slice background of a given size, the text (or a grey placeholder when
// empty) left-aligned, showing its end when it is wider than the box, a caret while it has the keyboard. A
// tap on it takes the keyboard (engine TextInput); a touch elsewhere gives it back. Typed text passes the
// box's rules, then the delegate's text-will-change, then the rules again: no NUL, valid UTF-8, at most the
// maximum length in code points, no line breaks in single-line and numeric modes, and in numeric mode only
// what a number pad types (digits, space, '.', ',', '-', '+'). Other control characters never pass. The IME's
// composition shows after the text, underlined. The background and labels are children, so fades that visit
// descendants fade the whole box.
class EditBox : public Node, public TextInputClient {
public:
    // Values as the game stores them.
    enum class InputMode { Any = 0, Numeric = 2, SingleLine = 6 };
    enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };

    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    // Sets the text as is (the rules apply; no delegate call).
    void setText(const std::string& text);
    const std::string& getText() const { return mText; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return mPlaceholder; }

    void setFont(const std::string& fontFile, float fontSize);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceholderFontColor(const Color4B& color);
    // Code points; 0 or less: no limit. Text already longer is cut.
    void setMaxLength(int length);
    int getMaxLength() const { return mMaxLength; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mInputMode; }
    void setReturnType(KeyboardReturnType type) { mReturnType = type; }
    KeyboardReturnType getReturnType() const { return mReturnType; }
    // A disabled box takes no touches and no text, and gives up the keyboard.
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // Not owned; must outlive the box or be cleared.
    void setDelegate(EditBoxDelegate* delegate) { mDelegate = delegate; }
    EditBoxDelegate* getDelegate() const { return mDelegate; }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return mEditing; }
    const std::string& getComposition() const { return mComposition; }

    // As the player would: text typed on the keyboard, or the return key. A disabled box ignores both.
    void type(std::string_view text) { insertText(text); }
    void pressReturn() { returnKey(); }

    // TextInputClient
    void insertText(std::string_view text) override;
    void setComposition(std::string_view text) override;
    void deleteBackward() override;
    void returnKey() override;
    void textInputEnded() override;
    bool isComposing() const override { return !mComposition.empty(); }

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

    // Gap between the box's left edge and the text.
    static constexpr float kPadding = 6;

    EditBox() = default;
    ~EditBox() override;

private:
    // `text` made to follow the box's rules; `limit` false leaves the length alone.
    std::string conform(std::string_view text, bool limit = true) const;
    // Editing stops here; the keyboard is already gone.
    void stopEditing();
    void propose(std::string text);
    void refresh();

    RefPtr<Scale9Sprite> mBackground;
    RefPtr<Label> mLabel;
    RefPtr<Label> mPlaceholderLabel;
    RefPtr<Label> mCompositionLabel;
    RefPtr<LayerColor> mUnderline;
    RefPtr<LayerColor> mCaret;
    RefPtr<EventListenerTouchOneByOne> mListener;
    EditBoxDelegate* mDelegate = nullptr;

    std::string mText;
    std::string mPlaceholder;
    std::string mComposition;
    int mMaxLength = 0;
    InputMode mInputMode = InputMode::Any;
    KeyboardReturnType mReturnType = KeyboardReturnType::Default;
    bool mEnabled = true;
    bool mEditing = false;
    bool mNotifying = false;
};

}  // namespace engine
