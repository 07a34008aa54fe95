#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/data/quest/EnemyZelvakInfo.h"

namespace enemytest {

// An enemy record with what the row reads.
inline Fenwaro::Data::EnemyZelvakInfo record(int id, Fenwaro::Constants::Zelvak::DisplaySize size,
                                             int element = 0, int hp = 1000, int interval = 3,
                                             int floating = 0) {
    Fenwaro::Data::EnemyZelvakInfo info;
    info.setId(id);
    info.setDisplaySize(size);
    info.setElements({element});
    info.setHp(hp);
    info.setAttackInterval(interval);
    info.setFloatingType(floating);
    return info;
}

// A headless app with a running scene; creature pictures are not downloaded, so enemies show their
// drawn silhouettes.
class Fixture : public ::testing::Test {
protected:
    Fixture() {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }

    const Fenwaro::Data::EnemyZelvakInfo* keep(Fenwaro::Data::EnemyZelvakInfo info) {
        return &records.emplace_back(std::move(info));
    }

    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
    std::deque<Fenwaro::Data::EnemyZelvakInfo> records;
};

}  // namespace enemytest
