#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keltra/ui/MessageDialog.h"
#include "tests/game/quest/scene/QuestSceneTestSupport.h"

namespace tutorial_test {

// A tutorial battle of type `S` opened over the local server's first stage, with the helpers its tests
// share: the message on screen, its OK, and drags over cells.
template <class S>
class TutorialSceneTest : public questscene_test::QuestSceneTest {
protected:
    S* openTutorial() {
        engine::Scene* scene = S::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        openingtest::startScene(mApp, scene);
        mScene = openingtest::screenOf<S>(mApp);
        return static_cast<S*>(mScene.get());
    }
    S* tutorial() const { return static_cast<S*>(mScene.get()); }
    Keltra::MessageDialog* message() const { return dialog<Keltra::MessageDialog>(); }
    std::string messageText() const {
        return message() ? message()->getMessageLabel()->getString() : "(none)";
    }
    // Lets the open message appear, presses its OK and lets it close.
    void pressOK() {
        ASSERT_NE(message(), nullptr);
        press(message()->getButton());
        mApp.advance(0.6);
    }
    // Waits for the next message and checks its text.
    void expectMessage(const std::string& text) {
        ASSERT_TRUE(runFor(2, [&] { return message() != nullptr; })) << "no message: " << text;
        EXPECT_EQ(messageText(), text);
    }
    engine::Vec2 cellOf(const engine::Vec2& c) const {
        return cell(static_cast<int>(c.x), static_cast<int>(c.y));
    }
    void drag(const std::vector<engine::Vec2>& cells) {
        std::vector<engine::Vec2> points;
        for (const engine::Vec2& c : cells)
            points.push_back(cellOf(c));
        mApp.drag(points, 0.5);
    }
    static bool knownStarter(int starter) { return starter >= 0 && starter <= 4; }
};

}  // namespace tutorial_test
