/*
 * Drives an edit box through typing, code-set text, touches and the shared text input, and checks
 * its text, its drawing and the order of delegate calls. The fixture puts one box in a running
 * scene, with a recording delegate and a recording keyboard host in place of real ones. Input
 * arrives by typing into the box directly or through the TextInput singleton, which serves
 * whichever box has focus. Because the box and the singleton hold plain pointers to fixture
 * members, these are detached before the fixture is destroyed.
 */
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using engine::EditBox;
using engine::TextInput;
using engine::testing::TestApp;
using Mode = EditBox::InputMode;

namespace {

// Drops characters outside the basic multilingual plane (4-byte UTF-8), as the game's name boxes do.
std::string withoutEmoji(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: あ starts with E3 and takes 3 bytes, 😀 starts
        // with F0 and takes 4, ASCII takes 1. The input is expected to be valid UTF-8.
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (n != 4) out.append(s, i, n);
        i += n;
    }
    return out;
}

// Keeps the calls in one list, so tests can compare their order as well as their content. The two
// settings below make it interfere with the text as a game's delegate might.
struct Recorder : engine::EditBoxDelegate {
    std::vector<std::string> events;
    bool filterEmoji = false;
    // When not empty, this is set on the box from inside the text-changed call.
    std::string setInChanged;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextWillChange(EditBox*, const std::string& incoming, std::string& use) override {
        events.push_back("will:" + incoming);
        // The replacement is written only when filtering; otherwise the value passed in stands.
        if (filterEmoji) use = withoutEmoji(incoming);
    }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        events.push_back("changed:" + text);
        if (filterEmoji) box->setText(withoutEmoji(text));
        if (!setInChanged.empty()) box->setText(setInChanged);
    }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

struct Keyboard : engine::TextInputHost {
    std::vector<std::string> calls;
    void startTextInput(const engine::Rect& area) override {
        calls.push_back("start " + std::to_string(int(area.origin.x)) + "," +
                        std::to_string(int(area.origin.y)));
    }
    void stopTextInput() override { calls.push_back("stop"); }
};

// A 460 x 50 box centred at (360, 640) with a keyboard host.
struct EditBoxTest : ::testing::Test {
    TestApp app;
    engine::Scene* scene = nullptr;
    // A test that removes the box sets this to null, so that TearDown does not touch a destroyed
    // node.
    EditBox* box = nullptr;
    Recorder delegate;
    Keyboard keyboard;

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        box = EditBox::create({460, 50}, engine::Scale9Sprite::create("transparent1x1.png"));
        box->setPosition(360, 640);
        box->setFontColor(engine::Color3B{0, 0, 0});
        box->setPlaceHolder("名前");
        box->setDelegate(&delegate);
        scene->addChild(box);
        TextInput::getInstance().setHost(&keyboard);
        app.step();
    }
    // The delegate and the keyboard are declared after the app and so die before it, while the
    // scene may still hold the box. Both pointers are cleared first.
    void TearDown() override {
        if (box) box->setDelegate(nullptr);
        TextInput::getInstance().setHost(nullptr);
    }
    bool drawn(const std::string& text) const {
        for (const std::string& t : app.texts())
            if (t == text) return true;
        return false;
    }
};

TEST_F(EditBoxTest, TypedTextFollowsTheBoxRules) {
    struct Case {
        Mode mode;
        int maxLength;
        std::vector<std::string> typed;
        std::string expected;
    };
    // A maximum of 0 means no limit. Single-line drops line breaks, and the NUL and tab go too, so
    // the 5 bytes a, NUL, b, tab, c become "abc". In the row typed in three pieces, the last one
    // is refused because 13 characters are already there.
    const Case cases[] = {
        {Mode::SingleLine, 13, {"abc\ndef\r"}, "abcdef"},
        {Mode::Any, 0, {"ab\ncd"}, "ab\ncd"},
        {Mode::SingleLine, 0, {std::string("a\0b\tc", 5)}, "abc"},
        {Mode::SingleLine, 0, {"a\xff"}, "a\xEF\xBF\xBD"},  // broken UTF-8 becomes U+FFFD
        {Mode::Numeric, 13, {"1 234,5.6", "ab-+7"}, "1 234,5.6-+7"},
        // Length is in code points: 3 emoji are 12 bytes.
        {Mode::SingleLine, 3, {"😀😀😀😀"}, "😀😀😀"},
        {Mode::SingleLine, 13, {"ああああああああああああ", "あ", "い"}, "あああああああああああああ"},
        {Mode::SingleLine, 5, {"abcdefgh"}, "abcde"},
    };
    for (const Case& c : cases) {
        // Emptied first, so that text from the previous row does not count toward the new limit.
        box->setText("");
        box->setInputMode(c.mode);
        box->setMaxLength(c.maxLength);
        for (const std::string& t : c.typed)
            box->type(t);
        EXPECT_EQ(box->getText(), c.expected) << c.typed.front();
    }
    // Text set by code follows the same rules.
    box->setMaxLength(2);
    // Control characters go before the cut: x, NUL, y, z becomes "xyz" and then "xy". Cutting
    // first would leave only "x".
    box->setText(std::string("x\0yz", 4));
    EXPECT_EQ(box->getText(), "xy");
}

TEST_F(EditBoxTest, DelegateMayRewriteAndSettingTheTextDoesNotRecurse) {
    box->setMaxLength(13);
    box->setInputMode(Mode::SingleLine);
    delegate.filterEmoji = true;
    // The will-change hook sees the emoji and strips it, so text-changed hears only "あい". Setting
    // that same text again from the callback adds no event.
    box->type("あ😀い");
    EXPECT_EQ(box->getText(), "あい");
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will:あ😀い", "changed:あい"}));

    // A 14th character is refused: the hook sees the text cut to 13 and nothing changes.
    delegate.events.clear();
    box->setText("ああああああああああああああ");
    // The candidate text is cut back to the 13 characters already present, so text-changed is not
    // called.
    box->type("x");
    EXPECT_EQ(box->getText(), "あああああああああああああ");
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will:あああああああああああああ"}));

    // Setting the text from text-changed is kept and heard of once.
    delegate.filterEmoji = false;
    delegate.events.clear();
    box->setText("");
    delegate.setInChanged = "fixed";
    box->type("a");
    EXPECT_EQ(box->getText(), "fixed");
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will:a", "changed:a"}));

    // Backspace takes one code point, through the same hooks.
    delegate.setInChanged.clear();
    box->setText("aい😀");
    delegate.events.clear();
    // Focusing through TextInput adds no begin event to the list checked below.
    TextInput::getInstance().focus(box, {});
    TextInput::getInstance().deleteBackward();
    EXPECT_EQ(box->getText(), "aい");
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will:aい", "changed:aい"}));
}

TEST_F(EditBoxTest, TapTakesTheKeyboardAndTheHostsTextArrives) {
    box->setInputMode(Mode::SingleLine);
    app.step();
    EXPECT_TRUE(drawn("名前")) << "placeholder while empty";

    app.tap({360, 640});
    ASSERT_TRUE(box->isEditing());
    // The host gets the box's lower left corner: 360 - 460 / 2 = 130 and 640 - 50 / 2 = 615.
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"start 130,615"}));
    auto& input = TextInput::getInstance();
    EXPECT_EQ(input.focused(), box);

    // The IME's composition shows after the text and is not yet part of it.
    input.insertText("ab");
    input.setComposition("かな");
    app.step();
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_TRUE(drawn("ab"));
    EXPECT_TRUE(drawn("かな"));
    EXPECT_FALSE(drawn("名前"));
    input.deleteBackward();  // the IME's, while composing
    EXPECT_EQ(box->getText(), "ab");
    // Committed text is added to "ab" and ends the composition, which is empty afterwards.
    input.insertText("仮名");
    EXPECT_EQ(box->getText(), "ab仮名");
    EXPECT_EQ(box->getComposition(), "");

    // Return closes the keyboard, then the delegate hears it.
    delegate.events.clear();
    input.returnKey();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"end", "return"}));
    EXPECT_EQ(keyboard.calls.back(), "stop");
    EXPECT_FALSE(input.insertText("zz")) << "nobody has the keyboard";

    // A touch elsewhere gives the keyboard back.
    app.tap({360, 640});
    ASSERT_TRUE(box->isEditing());
    // The box covers y 615 to 665, so 200 is well outside it.
    app.tap({360, 200});
    EXPECT_FALSE(box->isEditing());
}

TEST_F(EditBoxTest, DisabledHiddenOrRemovedBoxesTakeNothing) {
    box->setEnabled(false);
    app.tap({360, 640});
    EXPECT_FALSE(box->isEditing());
    // These skip the touch handling, to show that the box itself refuses input while disabled.
    box->type("a");
    box->pressReturn();
    EXPECT_EQ(box->getText(), "");
    EXPECT_TRUE(delegate.events.empty());

    box->setEnabled(true);
    // Hides the parent and leaves the box's own flag alone; a hidden ancestor is enough to stop
    // the tap.
    scene->setVisible(false);
    app.tap({360, 640});
    EXPECT_FALSE(box->isEditing());
    scene->setVisible(true);

    app.tap({360, 640});
    ASSERT_TRUE(box->isEditing());
    // Disabled in the middle of editing, so focus has to be given up at once and not at the next
    // touch.
    box->setEnabled(false);
    EXPECT_FALSE(box->isEditing()) << "disabling closes the keyboard";
    EXPECT_EQ(TextInput::getInstance().focused(), nullptr);

    box->setEnabled(true);
    app.tap({360, 640});
    ASSERT_TRUE(box->isEditing());
    box->removeFromParent();
    // Removal may destroy the box, so the pointer is dropped before anything can use it.
    box = nullptr;
    app.step();  // the box is gone; the keyboard must not point at it
    EXPECT_EQ(TextInput::getInstance().focused(), nullptr);
    EXPECT_FALSE(TextInput::getInstance().insertText("a"));
}

}  // namespace
