#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/AccountEndpoints.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"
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

// The same battle over the tutorial dungeon, played by a new player who chose the starter `mStarter`
// (master id): the dungeon the tutorial's list offers, its one stage, the first helper.
template <class S>
class TutorialDungeonTest : public TutorialSceneTest<S> {
protected:
    using Base = TutorialSceneTest<S>;

    void startQuest() override {
        endpoint_test::Recorder r;
        ASSERT_TRUE(Fenwaro::API::UserCreate::getInstance()->request(&r, 1, "はじめ", "", mStarter));
        ASSERT_TRUE(this->waitFor(r, 1));
        ASSERT_EQ(r.calls[0].outcome, endpoint_test::Outcome::Succeeded);
        endpoint_test::Recorder login;
        ASSERT_TRUE(Fenwaro::API::UserLogin::getInstance()->request(&login, 1));
        ASSERT_TRUE(this->waitFor(login, 1));
        ASSERT_NO_FATAL_FAILURE(this->loadStatus());

        mDungeon = Fenwaro::Scenes::Tutorial::QuestDungeonContents::tutorialDungeonId();
        const auto* dungeon =
            Fenwaro::Data::Local::DungeonDataManager::getInstance()->getDungeonInfo(mDungeon);
        ASSERT_NE(dungeon, nullptr) << "the tutorial's list offers no dungeon";
        ASSERT_FALSE(dungeon->getStages().empty());
        mStage = dungeon->getStages().front()->getId();
        ASSERT_TRUE(Fenwaro::API::FriendsAvailable::getInstance()->request(&r, 2, mDungeon, mStage));
        ASSERT_TRUE(this->waitFor(r, 2));
        ASSERT_FALSE(this->mirror().getUserFriendInfoList().empty());
        const int helper = this->mirror().getUserFriendInfoList()[0]->getUserId();
        ASSERT_TRUE(Fenwaro::API::QuestStage::getInstance()->request(&r, 3, mDungeon, mStage,
                                                                     this->mirror().getPartyId(), helper));
        ASSERT_TRUE(this->waitFor(r, 3));
        ASSERT_EQ(r.calls[2].outcome, endpoint_test::Outcome::Succeeded);
    }

    int mStarter = 1;
    int mDungeon = 0;
    int mStage = 0;
};

}  // namespace tutorial_test
