/*
 * Checks the number label used in quests, from character conversion to the finished text.
 * QuestFontConverter turns each character into a glyph code of the drawn font, and the label
 * formats its value, converts the text and hands the result to its inner label. The tests
 * therefore compare lists of codes, not readable digits. The last test follows the same path
 * through the HP label of the player's gauge.
 */
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LabelBMFont.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "game/scenes/quest/widgets/QuestFontConverter.h"
#include "tests/game/quest/widgets/WidgetsTestSupport.h"

namespace {

using Fenwaro::Scenes::Quest::PlayerHPGauge;
using Fenwaro::Scenes::Quest::QuestFontConverter;
using Fenwaro::Scenes::Quest::QuestNumericLabel;

// Glyph codes as a readable list: "27,28,..."
std::string codes(const std::string& s) {
    // The codes are mostly control characters, unreadable in a failure message, so they are
    // written as numbers. The cast through unsigned char keeps codes above 127 from turning
    // negative where char is signed.
    std::string out;
    for (char c : s) {
        if (!out.empty()) out += ',';
        out += std::to_string(static_cast<int>(static_cast<unsigned char>(c)));
    }
    return out;
}

TEST(QuestFontConverterTest, MapsEveryCharacterOfBothTypes) {
    struct Case {
        char in;
        int type0, type1;
    };
    // Digits run in sequence from 27 in Type0 and from 12 in Type1, so '5' is 32 or 17. Type0 has
    // its own codes for + - . and /, and gives anything else the code of a space, 22. Type1 gives
    // every character here that is not a digit the code 11.
    const Case cases[] = {
        {'0', 27, 12}, {'1', 28, 13}, {'5', 32, 17}, {'9', 36, 21}, {'+', 23, 11}, {'-', 24, 11},
        {'.', 25, 11}, {'/', 26, 11}, {' ', 22, 11}, {'a', 22, 11}, {'%', 22, 11}, {'\n', 22, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.in));
        EXPECT_EQ(QuestFontConverter::convertChar(c.in, QuestFontConverter::Type0), c.type0);
        EXPECT_EQ(QuestFontConverter::convertChar(c.in, QuestFontConverter::Type1), c.type1);
    }
    EXPECT_EQ(codes(QuestFontConverter::convert("+12", QuestFontConverter::Type0)), "23,28,29");
    EXPECT_EQ(codes(QuestFontConverter::convert("-3.5", QuestFontConverter::Type1)), "11,15,11,17");
    EXPECT_EQ(QuestFontConverter::convert("", QuestFontConverter::Type0), "");
}

class QuestNumericLabelTest : public questwidgets::Fixture {};

TEST_F(QuestNumericLabelTest, DrawsConvertedTextInWhiteUntilAnElementTintsIt) {
    QuestNumericLabel* label = QuestNumericLabel::createWithFontType(QuestFontConverter::Type1, 305);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_EQ(label->getFontType(), QuestFontConverter::Type1);
    EXPECT_EQ(codes(label->getLabel()->getString()), "15,12,17");
    EXPECT_EQ(label->getLabel()->getColor(), engine::Color3B::white());
    EXPECT_FALSE(label->getLabel()->isUsingFallback()) << "the drawn font has every glyph code";
    // A frame has to be drawn before its quads can be counted; there is one for each of the three
    // digits.
    app.step();
    EXPECT_EQ(app.quadsNamed(QuestNumericLabel::kFontFile).size(), 3u);

    struct Tint {
        int element;
        engine::Color3B color;
    };
    // The order of the rows matters: one label goes through all of them, so the last three expect
    // the colour that element 4 left behind.
    const Tint tints[] = {
        {0, {255, 183, 183}},
        {1, {177, 225, 253}},
        {2, {200, 240, 177}},
        {3, {250, 245, 163}},
        {4, {252, 195, 255}},
        // Other codes keep the colour it had.
        {5, {252, 195, 255}},
        {6, {252, 195, 255}},
        {-1, {252, 195, 255}},
    };
    for (const Tint& t : tints) {
        label->setColorWithElement(t.element);
        EXPECT_EQ(label->getLabel()->getColor(), t.color) << t.element;
    }
}

TEST_F(QuestNumericLabelTest, ValueSetsAtOnceAndCountsThroughTheConverter) {
    QuestNumericLabel* label = QuestNumericLabel::create(7);
    scene->addChild(label);
    EXPECT_EQ(codes(label->getLabel()->getString()), "34");
    // Started only to be interrupted: 0.6 s later the text is still 12, so the stopped count
    // neither goes on nor jumps to 20.
    label->setValueWithAnimation(20, 0.5f, false);
    label->setValue(12);  // stops the count
    EXPECT_FALSE(label->isCounting());
    app.advance(0.6);
    EXPECT_EQ(codes(label->getLabel()->getString()), "28,29");
    label->setFormat("+%d");
    // The count starts from the present value: half way from 12 to 30 is 21, shown with its plus
    // sign as 23,29,28.
    label->setValueWithAnimation(30, 0.5f, false);
    app.advance(0.25);
    EXPECT_EQ(codes(label->getLabel()->getString()), "23,29,28") << "+21 half way";
    app.advance(0.3);
    EXPECT_EQ(codes(label->getLabel()->getString()), "23,30,27");
}

TEST_F(QuestNumericLabelTest, HPLabelShowsCurrentAndMaximumRightAlignedInFivePlaces) {
    PlayerHPGauge* gauge = PlayerHPGauge::createWithGaugeInfo({720, 60}, {40, 30}, 500);
    ASSERT_NE(gauge, nullptr);
    scene->addChild(gauge);
    gauge->setMaxHP(1234);
    gauge->setHP(480);
    // The maximum is already written into the format, padded to five places, and only the current
    // HP is filled in as the value. The label can so count the HP while the maximum stays put.
    EXPECT_EQ(gauge->getHPLabel()->getFormat(), "%5d / " + std::string(" 1234"));
    // "  480 /  1234": spaces 22, digits 27-36, the slash 26.
    EXPECT_EQ(codes(gauge->getHPLabel()->getLabel()->getString()), "22,22,31,35,27,22,26,22,22,28,29,30,31");
    EXPECT_EQ(gauge->getHPLabel()->getLabel()->getColor(), PlayerHPGauge::kHPColor);
}

}  // namespace
