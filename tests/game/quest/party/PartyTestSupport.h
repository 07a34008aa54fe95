#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/quest/party/PartyLayer.h"
#include "game/scenes/quest/widgets/QuestFontArt.h"
#include "tests/game/data/quest/QuestTestSupport.h"

namespace partytest {

// The quest data of the data tests (owned 101 fire attack 100, 102 water 80, 103 fire 60, 107 water 50;
// helper 500 leads a light creature of attack 120; every skill 5 turns) on a headless app with a running
// scene. The quest is started only when a test asks, so that the helper exists only then.
class Fixture : public quest_test::QuestDataTest {
protected:
    Fixture() {
        // The app starts a fresh world, so the data is loaded again over it.
        loadMaster();
        loadOwned();
        Fenwaro::Data::Server::DataWriter::updateUserFriendDataForFriendAvailable(helperListAnswer());
        Fenwaro::Scenes::Quest::addQuestFontArt();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }

    static void startQuest() { Fenwaro::Data::Server::DataWriter::updateQuestData(questAnswer()); }

    Fenwaro::Scenes::Quest::PartyLayer* makeLayer(const Fenwaro::Scenes::Quest::PartyLayer::ZelvakIDs& ids) {
        auto* layer = Fenwaro::Scenes::Quest::PartyLayer::createWithPartyZelvakIDs(ids);
        if (layer) {
            layer->setPosition(360, 300);
            scene->addChild(layer);
        }
        return layer;
    }

    int soundsPlayed(const std::string& name) const {
        int n = 0;
        for (const std::string& call : app.audio().callsNamed("playEffect"))
            if (call.find(name + ".ogg ") != std::string::npos) ++n;
        return n;
    }

    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
};

}  // namespace partytest
