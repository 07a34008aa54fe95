// Each tutorial battle's first lesson as a person sees it: the overlay over the battle, saved for checking
// by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/storage/Files.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/Quest2Scene.h"
#include "game/scenes/tutorial/Quest3Scene.h"
#include "tests/game/tutorial/TutorialSceneTestSupport.h"

namespace {

template <class S>
class TutorialShot : public tutorial_test::TutorialSceneTest<S> {
protected:
    // Opens the battle, closes the messages in its way and saves the screen with the lesson up.
    void shoot(const std::string& name) {
        ASSERT_NE(this->openTutorial(), nullptr);
        for (int i = 0; i < 3 && this->runFor(3, [&] { return this->message() != nullptr; }); ++i) {
            this->mApp.advance(0.5);
            this->mApp.screenshot(folder() + "/" + name + "_message_" + std::to_string(i) + ".png");
            this->pressOK();
        }
        this->mApp.advance(1.0);
        ASSERT_TRUE(this->mApp.screenshot(folder() + "/" + name + "_lesson.png"));
        std::cout << "screenshots " << folder() << "/" << name << "_*.png\n";
    }
    static std::string folder() {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
        const std::string f = dir ? dir : writable ? writable : ::testing::TempDir();
        engine::Files::getInstance().createDirectories(f);
        return f;
    }
};

using Quest1Shot = TutorialShot<Fenwaro::Scenes::Tutorial::Quest1Scene>;
using Quest2Shot = TutorialShot<Fenwaro::Scenes::Tutorial::Quest2Scene>;
using Quest3Shot = TutorialShot<Fenwaro::Scenes::Tutorial::Quest3Scene>;

TEST_F(Quest1Shot, FirstLesson) {
    shoot("tutorial_battle_1");
}
TEST_F(Quest2Shot, FirstLesson) {
    shoot("tutorial_battle_2");
}
TEST_F(Quest3Shot, FirstLesson) {
    shoot("tutorial_battle_3");
}

}  // namespace
