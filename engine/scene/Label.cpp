/*
 * Measures a string in a TrueType font and queues it as one text command per draw. The setters
 * that affect measurement mark the layout dirty and re-measure at once, which also updates the
 * node's content size, so a caller can read the new size straight after a change. The outline and
 * shadow setters skip this, since draw() just copies their values into the command.
 */
#include "engine/scene/Label.h"

#include "engine/scene/DrawContext.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    Label* label = createWithInit<Label>();
    if (!label) return nullptr;
    label->mText = text;
    label->mFontFile = fontFile;
    label->mFontSize = fontSize;
    label->mDimensions = dimensions;
    label->mHAlign = hAlign;
    label->mVAlign = vAlign;
    // mDirty starts out true, so this call does measure. Writing the fields directly above gives
    // one measurement instead of one per setter.
    label->relayout();
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Label::setString(const std::string& text) {
    if (text == mText) return;
    mText = text;
    mDirty = true;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    mFontFile = fontFile;
    mDirty = true;
    relayout();
}

void Label::setFontSize(float size) {
    mFontSize = size;
    mDirty = true;
    relayout();
}

void Label::setDimensions(float width, float height) {
    mDimensions = {width, height};
    mDirty = true;
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    mHAlign = h;
    mVAlign = v;
    mDirty = true;
    relayout();
}

void Label::enableOutline(const Color4B& color, float size) {
    mOutlineColor = color;
    mOutline = size;
}

void Label::enableShadow(const Color4B& color, const Vec2& offset) {
    mShadow = true;
    mShadowColor = color;
    mShadowOffset = offset;
}

void Label::disableEffects() {
    mShadow = false;
    mOutline = 0;
}

// Const so that getters can bring the layout up to date; the cached layout and the flag are
// mutable for the same reason.
void Label::relayout() const {
    if (!mDirty) return;
    mDirty = false;
    mLayout = FontService::getInstance().layout(mText, mFontFile, mFontSize, mDimensions.width, mHAlign);
    Size size = mLayout.size;
    // A fixed dimension replaces the measured one on its own axis: text of 80 x 30 with dimensions
    // 200 x 0 gives a box of 200 x 30.
    if (mDimensions.width > 0) size.width = mDimensions.width;
    if (mDimensions.height > 0) size.height = mDimensions.height;
    const_cast<Label*>(this)->Node::setContentSize(size);
}

const TextLayout& Label::getLayout() const {
    relayout();
    return mLayout;
}

void Label::draw(DrawContext& context, const AffineTransform& transform) {
    relayout();
    if (mLayout.lines.empty()) return;
    const std::uint8_t alpha = combineOpacity(getOpacity(), context.opacityMultiplier);
    if (alpha == 0) return;
    const Size box = Node::getContentSize();
    float dy = 0;  // the layout's own box starts at the top of the label's box
    // With a box 100 high and text 30 high, spare is 70: Top shifts by 70, Center by 35 and Bottom
    // by 0. Text taller than the box makes it negative, so Top still lines up the upper edges and
    // the excess hangs below.
    const float spare = box.height - mLayout.size.height;
    if (mVAlign == TextVAlign::Top)
        dy = spare;
    else if (mVAlign == TextVAlign::Center)
        dy = spare / 2;
    TextCommand text;
    AffineTransform shift;
    shift.tx = 0;
    shift.ty = dy;
    text.transform = transform * shift;
    text.layout = mLayout;
    // Alignment inside a fixed width was applied by the layout when wrapping; without a width the
    // box is the text itself.
    text.fontFile = mFontFile;
    text.fontSize = mFontSize;
    text.color = Color4B(getColor(), alpha);
    text.outlineSize = mOutline;
    text.outlineColor = mOutlineColor;
    text.shadow = mShadow;
    text.shadowOffset = mShadowOffset;
    text.shadowColor = mShadowColor;
    context.add(getGlobalZOrder(), std::move(text));
}

}  // namespace engine
