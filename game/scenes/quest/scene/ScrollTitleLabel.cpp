/*
 * Lays a string out as a row of separate labels, one per code point, and shows or hides each by
 * its x position. setString rebuilds the row and must run before a reveal, since the reveal and
 * the counts work on mLetters alone. Opacity is held on the node and copied to the letters, both
 * when it changes and when new letters are built.
 */
#include "game/scenes/quest/scene/ScrollTitleLabel.h"

namespace Fenwaro::Scenes::Quest {

namespace {

// The UTF-8 sequences of `text`, one per code point; a broken byte stands alone.
std::vector<std::string> splitLetters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        // A sequence cut off by the end of the string falls back to one byte, so a lead byte 0xE3
        // with nothing after it becomes a piece of its own.
        if (i + length > text.size()) length = 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

ScrollTitleLabel* ScrollTitleLabel::create(const Style& style) {
    return engine::createWithInit<ScrollTitleLabel>([&](ScrollTitleLabel& label) {
        if (!label.engine::Node::init()) return false;
        label.mStyle = style;
        label.setAnchorPoint({0.5f, 0.5f});
        return true;
    });
}

void ScrollTitleLabel::setString(const std::string& text) {
    for (const auto& letter : mLetters)
        letter->removeFromParent();
    mLetters.clear();
    mText = text;
    float x = 0;
    float height = 0;
    for (const std::string& piece : splitLetters(text)) {
        engine::Label* letter = engine::Label::createWithTTF(piece, kFont, mStyle.fontSize);
        letter->setColor(mStyle.color);
        letter->setOpacity(getOpacity());
        if (mStyle.outline > 0) letter->enableOutline({0, 0, 0, 255}, mStyle.outline);
        letter->enableShadow(mStyle.shadowColor, mStyle.shadowOffset);
        letter->setAnchorPoint({0, 0.5f});
        const engine::Size size = letter->getContentSize();
        letter->setPosition(x, 0);
        addChild(letter);
        mLetters.emplace_back(letter);
        x += size.width;
        height = std::max(height, size.height);
    }
    // The row height is known only once the tallest letter has been measured, so the letters are
    // centred vertically in a second pass.
    setContentSize({x, height});
    for (const auto& letter : mLetters)
        letter->setPositionY(height / 2);
}

// A letter's x is its left edge because its anchor is {0, 0.5}. With three letters 30 wide and x =
// 65, those ending at 30 and 60 show and the one ending at 90 stays hidden.
void ScrollTitleLabel::revealLettersBefore(float x) {
    for (const auto& letter : mLetters)
        letter->setVisible(letter->getPositionX() + letter->getContentSize().width <= x);
}

void ScrollTitleLabel::hideLetters() {
    for (const auto& letter : mLetters)
        letter->setVisible(false);
}

int ScrollTitleLabel::getVisibleLetterCount() const {
    int n = 0;
    for (const auto& letter : mLetters)
        n += letter->isVisible();
    return n;
}

void ScrollTitleLabel::setOpacity(std::uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    for (const auto& letter : mLetters)
        letter->setOpacity(opacity);
}

}  // namespace Fenwaro::Scenes::Quest
