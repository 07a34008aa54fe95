/*
 * Edits one string at its end and shows it with a placeholder, an underlined composition and a
 * blinking caret. A touch released inside the box starts editing and focuses the box in TextInput.
 * Typed changes pass through propose, which cleans the text with conform, lets the delegate alter
 * it and reports the result; setText cleans it but tells no delegate. Changes to the text end in
 * refresh, which lays out the labels and the caret.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Utf8.h"
#include "engine/scene/DrawClip.h"

namespace engine {

namespace {

const char* const kDefaultFont = "fonts/mplus-1c-heavy.ttf";
const char* const kCaretKey = "fw_edit_caret";
constexpr float kCaretBlink = 0.5f;
const Color4B kPlaceholderColor{166, 166, 166, 255};

bool numberPadChar(char32_t c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == ',' || c == '-' || c == '+';
}

// Byte offsets where each code point of valid UTF-8 starts, plus the end.
std::vector<std::size_t> codePointStarts(const std::string& s) {
    // Continuation bytes have the form 10xxxxxx and are skipped: "aéb" takes four bytes and gives
    // 0, 1, 3 and the end, 4.
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    out.push_back(s.size());
    return out;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return createWithInit<EditBox>(
        [&](EditBox& e) { return e.initWithSizeAndBackgroundSprite(size, background); });
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    mBackground = background ? background : Scale9Sprite::create();
    mBackground->setAnchorPoint({0, 0});
    mBackground->setPosition(0, 0);
    addChild(mBackground.get(), -1);

    const float fontSize = std::max(8.0f, size.height * 0.6f);
    auto makeLabel = [&](const Color4B& color) {
        Label* label = Label::createWithTTF("", kDefaultFont, fontSize);
        label->setAnchorPoint({0, 0.5f});
        label->setTextColor(color);
        addChild(label);
        return label;
    };
    mLabel = makeLabel({255, 255, 255, 255});
    mPlaceholderLabel = makeLabel(kPlaceholderColor);
    mCompositionLabel = makeLabel({255, 255, 255, 255});
    mUnderline = LayerColor::create({255, 255, 255, 255}, 0, 2);
    mCaret = LayerColor::create({255, 255, 255, 255}, 2, fontSize);
    addChild(mUnderline.get());
    addChild(mCaret.get());
    mCaret->setVisible(false);

    mListener = EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further to lower
    // listeners. Editing starts only when the finger is also lifted inside the box.
    mListener->onTouchBegan = [this](Touch* touch, Event*) {
        if (mEnabled && TouchClipArea::touchableAt(this, touch->getLocation())) return true;
        // A touch anywhere else closes the keyboard, as on the phone.
        endEditing();
        return false;
    };
    mListener->onTouchEnded = [this](Touch* touch, Event*) {
        if (mEnabled && TouchClipArea::touchableAt(this, touch->getLocation())) beginEditing();
    };
    // Last, because it runs refresh(), which uses the labels, underline and caret made above.
    setContentSize(size);
    return true;
}

EditBox::~EditBox() {
    // TextInput was given `this` by beginEditing(), so it must let go before the box is gone.
    TextInput::getInstance().release(this);
}

void EditBox::onEnter() {
    Node::onEnter();
    if (!mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(),
                                                                                              this);
}

void EditBox::onExit() {
    endEditing();
    Node::onExit();
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (mBackground) mBackground->setPreferredSize(size);
    if (mLabel) refresh();
}

void EditBox::setText(const std::string& text) {
    mText = conform(text);
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    mPlaceholder = conform(text, false);
    refresh();
}

void EditBox::setFont(const std::string& fontFile, float fontSize) {
    for (Label* label : {mLabel.get(), mPlaceholderLabel.get(), mCompositionLabel.get()}) {
        label->setFontFile(fontFile);
        label->setFontSize(fontSize);
    }
    mCaret->setContentSize({2, fontSize});
    refresh();
}

void EditBox::setFontColor(const Color3B& color) {
    setFontColor(Color4B(color.r, color.g, color.b, 255));
}

void EditBox::setFontColor(const Color4B& color) {
    mLabel->setTextColor(color);
    mCompositionLabel->setTextColor(color);
    for (LayerColor* layer : {mUnderline.get(), mCaret.get()}) {
        layer->setColor(color.rgb());
        layer->setOpacity(color.a);
    }
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    mPlaceholderLabel->setTextColor(color);
}

void EditBox::setMaxLength(int length) {
    mMaxLength = std::max(0, length);
    // Cuts the text already held to the new limit, without telling the delegate.
    setText(mText);
}

void EditBox::setInputMode(InputMode mode) {
    mInputMode = mode;
    setText(mText);
}

void EditBox::setEnabled(bool enabled) {
    mEnabled = enabled;
    if (!enabled) endEditing();
}

// Control characters, line breaks outside Any mode and, in Numeric mode, characters a number pad
// lacks are dropped before counting, so only kept code points use up mMaxLength. In Numeric mode
// with a limit of 3, "1a23\n45" gives "123".
std::string EditBox::conform(std::string_view text, bool limit) const {
    const std::string valid = utf8::sanitize(text);
    std::string out;
    out.reserve(valid.size());
    int count = 0;
    for (std::size_t i = 0; i < valid.size();) {
        std::size_t length = 1;
        const char32_t c = utf8::decode(valid, i, &length);
        i += length;
        const bool lineBreak = c == '\n';
        if ((c < 0x20 && !lineBreak) || c == 0x7F) continue;
        if (lineBreak && mInputMode != InputMode::Any) continue;
        if (mInputMode == InputMode::Numeric && !numberPadChar(c)) continue;
        if (limit && mMaxLength > 0 && count >= mMaxLength) break;
        utf8::append(out, c);
        ++count;
    }
    return out;
}

void EditBox::propose(std::string text) {
    // The text is cleaned before the delegate sees it and again after, since the delegate may put
    // anything into `use`. At a limit of 5, typing "xy" after "abcd" gives "abcdx"; a further "z"
    // leaves the text as it was, and editBoxTextChanged is not called.
    const std::string incoming = conform(text);
    std::string use = incoming;
    RefPtr<EditBox> keep(this);  // a delegate may remove the box
    if (mDelegate) mDelegate->editBoxTextWillChange(this, incoming, use);
    use = conform(use);
    // No change, but refresh() is still needed: insertText() may just have cleared the
    // composition.
    if (use == mText) {
        refresh();
        return;
    }
    mText = std::move(use);
    refresh();
    // A delegate that inserts text from inside editBoxTextChanged still changes the box, but
    // mNotifying keeps it from being called again for that change.
    if (mDelegate && !mNotifying) {
        mNotifying = true;
        mDelegate->editBoxTextChanged(this, mText);
        mNotifying = false;
    }
}

void EditBox::insertText(std::string_view text) {
    if (!mEnabled) return;
    mComposition.clear();
    propose(mText + std::string(text));
}

void EditBox::setComposition(std::string_view text) {
    if (!mEnabled) return;
    // No length limit here: an unfinished composition may be longer than the text it becomes, and
    // insertText() applies the limit.
    mComposition = conform(text, false);
    refresh();
}

void EditBox::deleteBackward() {
    if (!mEnabled || mText.empty() || isComposing()) return;
    const std::vector<std::size_t> starts = codePointStarts(mText);
    // The list closes with the end offset, so the last but one entry is where the last code point
    // starts: "aé" has 0, 1, 3 and is cut at 1, leaving "a".
    propose(mText.substr(0, starts[starts.size() - 2]));
}

void EditBox::returnKey() {
    if (!mEnabled) return;
    if (mInputMode == InputMode::Any) {
        insertText("\n");
        return;
    }
    // endEditing() calls the delegate, which may drop the box; `keep` holds it until editBoxReturn
    // has been called.
    RefPtr<EditBox> keep(this);
    endEditing();
    if (mDelegate) mDelegate->editBoxReturn(this);
}

void EditBox::beginEditing() {
    if (!mEnabled || mEditing) return;
    mEditing = true;
    TextInput::getInstance().focus(this,
                                   getNodeToWorldTransform().applyToRect(Rect({0, 0}, getContentSize())));
    mCaret->setVisible(true);
    schedule([this](float) { mCaret->setVisible(!mCaret->isVisible()); }, kCaretBlink, kCaretKey);
    refresh();
    if (mDelegate) mDelegate->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!mEditing) return;
    TextInput::getInstance().release(this);
    stopEditing();
}

void EditBox::textInputEnded() {
    if (mEditing) stopEditing();
}

void EditBox::stopEditing() {
    // The state is cleared before the delegate is told, so the delegate finds the box no longer
    // editing, and no member is touched after that call.
    mEditing = false;
    mComposition.clear();
    unschedule(kCaretKey);
    mCaret->setVisible(false);
    refresh();
    if (mDelegate) mDelegate->editBoxEditingDidEnd(this);
}

void EditBox::refresh() {
    const Size size = getContentSize();
    const float available = std::max(0.0f, size.width - 2 * kPadding);
    const float y = size.height / 2;

    // Show the end of what is typed when it does not fit: drop code points from the front.
    const std::string all = mText + mComposition;
    const std::vector<std::size_t> starts = codePointStarts(all);
    auto& fonts = FontService::getInstance();
    const std::string& font = mLabel->getFontFile();
    const float fontSize = mLabel->getFontSize();
    auto fits = [&](std::size_t k) {
        return fonts.measureWidth(all.substr(starts[k]), font, fontSize) <= available;
    };
    // The tail gets narrower as its start moves right, so a binary search finds the first start
    // that fits. If just the last four of "abcdef" fit, (lo, hi) goes (0, 6), (0, 3), (2, 3), (2,
    // 2), and "cdef" is shown.
    std::size_t lo = 0, hi = starts.size() - 1;  // hi (the empty tail) always fits
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (fits(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    const std::size_t from = starts[lo];
    const std::size_t textEnd = mText.size();
    // The cut may fall in the committed text or in the composition. With "abcd" and "xy", a start
    // at 1 shows "bcd" and "xy"; a start at 5 shows only "y".
    mLabel->setString(from < textEnd ? mText.substr(from) : std::string());
    mCompositionLabel->setString(all.substr(std::max(from, textEnd)));

    const float textWidth = mLabel->getString().empty() ? 0 : mLabel->getContentSize().width;
    const float compWidth =
        mCompositionLabel->getString().empty() ? 0 : mCompositionLabel->getContentSize().width;
    mLabel->setPosition(kPadding, y);
    mPlaceholderLabel->setString(mPlaceholder);
    mPlaceholderLabel->setPosition(kPadding, y);
    mPlaceholderLabel->setVisible(all.empty());
    mCompositionLabel->setPosition(kPadding + textWidth, y);
    mUnderline->setContentSize({compWidth, 2});
    mUnderline->setPosition(kPadding + textWidth, y - fontSize / 2);
    mUnderline->setVisible(compWidth > 0);
    mCaret->setPosition(kPadding + textWidth + compWidth, y - mCaret->getContentSize().height / 2);
}

}  // namespace engine
