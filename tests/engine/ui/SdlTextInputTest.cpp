/*
 * Feeds hand-made SDL events to the desktop keyboard adapter and checks what reaches the edit box.
 * The result of handleEvent tells whether the event was used: true keeps it from the game, false
 * leaves it for other handlers. The single test is one continuous session, so each step builds on
 * the text and focus left by the one before. SDL's video subsystem has to be running before the
 * adapter is created and until it is gone.
 */
#include "engine/ui/sdl/SdlTextInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/EditBox.h"

using engine::EditBox;
using engine::testing::TestApp;

namespace {

// The event is zeroed first, so fields not set here, such as the repeat count, are 0.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(Uint32 type, const char* s) {
    SDL_Event e{};
    e.type = type;
    // Typed and composed text live in different members of the event union, so the type decides
    // which buffer is filled.
    char* out = type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
    // Copies at most one byte less than the buffer; the zeroed event supplies the final NUL.
    std::strncpy(out, s, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    return e;
}

struct NoReturn : engine::EditBoxDelegate {
    void editBoxReturn(EditBox*) override {}
};

// The desktop keyboard over SDL's dummy video driver, with a single-line box of at most 5 characters.
struct SdlTextInputTest : ::testing::Test {
    TestApp app;
    EditBox* box = nullptr;
    NoReturn delegate;

    void SetUp() override {
        // The last argument 0 keeps a driver that is already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        box = EditBox::create({400, 50}, nullptr);
        box->setPosition(360, 640);
        box->setMaxLength(5);
        box->setInputMode(EditBox::InputMode::SingleLine);
        box->setDelegate(&delegate);
        scene->addChild(box);
        app.step();
    }
    void TearDown() override {
        box->setDelegate(nullptr);
        // SDL counts subsystem starts, so this balances the one in SetUp.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(SdlTextInputTest, TypingGoesToTheBoxAndItsKeysAreNotTheGames) {
    // A local, so it is destroyed before TearDown shuts SDL's video down.
    engine::SdlTextInput keyboard;
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a box takes the keyboard";
    EXPECT_FALSE(keyboard.handleEvent(text(SDL_TEXTINPUT, "x")));
    EXPECT_FALSE(keyboard.handleEvent(key(SDL_KEYUP, SDLK_BACKSPACE))) << "the back key while nobody types";

    app.tap({360, 640});
    ASSERT_TRUE(box->isEditing());
    EXPECT_TRUE(SDL_IsTextInputActive());

    EXPECT_TRUE(keyboard.handleEvent(text(SDL_TEXTINPUT, "abc")));
    EXPECT_TRUE(keyboard.handleEvent(text(SDL_TEXTEDITING, "かな")));
    EXPECT_EQ(box->getComposition(), "かな");
    // Backspace belongs to the IME while it composes.
    EXPECT_TRUE(keyboard.handleEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE)));
    // The release is consumed along with its press, although the press changed no text.
    EXPECT_TRUE(keyboard.handleEvent(key(SDL_KEYUP, SDLK_BACKSPACE)));
    // The committed character replaces the composition and brings the text to 4 characters.
    EXPECT_TRUE(keyboard.handleEvent(text(SDL_TEXTINPUT, "仮")));
    EXPECT_EQ(box->getText(), "abc仮");

    EXPECT_TRUE(keyboard.handleEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE)));
    EXPECT_TRUE(keyboard.handleEvent(key(SDL_KEYUP, SDLK_BACKSPACE))) << "not also the back key";
    EXPECT_EQ(box->getText(), "abc");

    // Paste: through the same rules (no line break, at most 5).
    ASSERT_EQ(SDL_SetClipboardText("xyz\nw"), 0);
    EXPECT_FALSE(keyboard.handleEvent(key(SDL_KEYDOWN, SDLK_v))) << "a plain v is text, not a paste";
    EXPECT_TRUE(keyboard.handleEvent(key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL)));
    EXPECT_EQ(box->getText(), "abcxy");

    // Escape closes the keyboard, and its release is not the back key either.
    EXPECT_TRUE(keyboard.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE)));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(SDL_IsTextInputActive());
    // The first release belongs to the press that closed the keyboard and is swallowed though
    // nobody is typing any more. The second has no such press and is passed on.
    EXPECT_TRUE(keyboard.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE)));
    EXPECT_FALSE(keyboard.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE)));
}

}  // namespace
