#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimation.h"
#include "game/scenes/quest/stage/StageBGLayer.h"
#include "keltra/services/SoundManager.h"
#include "tests/game/quest/stage/StageTestSupport.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

using Intro = BossBattleTransitionAnimation;

// Writes down the time of each callback instead of a mere count, so one vector comparison checks
// both how often and when it came. The clock is read through a pointer, which has to be set before
// the intro runs.
struct RecordingListener final : BossBattleTransitionAnimationListener {
    void onBossBattleTransitionAnimStarted() override { started.push_back(*now); }
    void onBossBattleTransitionAnimFinished() override { finished.push_back(*now); }
    const double* now = nullptr;
    std::vector<double> started, finished;
};

// One enemy of the boss battle as the enemy layer leaves it before the intro: two transparent
// pictures, and a count of the calls that show it.
struct StandInEnemy {
    engine::RefPtr<engine::Sprite> back = engine::Sprite::create();
    engine::RefPtr<engine::Sprite> front = engine::Sprite::create();
    std::vector<double> shownAt;
};

class BossBattleTransitionAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
        listener.now = &now;
        // The picture has to be stored before the layer is created, because creation looks it up
        // and gives null without one.
        ASSERT_TRUE(storeDungeonBackground(1));
        background = StageBGLayer::createWithBGInfo(1, 2);
        ASSERT_NE(background, nullptr);
        background->setPosition(360, 937);
        scene->addChild(background);
    }

    // Runs the intro over `count` enemies; times are then counted from the call of run.
    Intro* start(int count, BossBattleTransitionAnimationListener* to) {
        // Sized once, before the callbacks below capture references to the elements. Growing the
        // vector afterwards could move them and leave those references dangling.
        enemies.resize(static_cast<std::size_t>(count));
        std::vector<Intro::EnemyPictures> pictures;
        for (StandInEnemy& e : enemies) {
            for (engine::Sprite* s : {e.back.get(), e.front.get()}) {
                s->setTextureRect({0, 0, 100, 100});
                // Transparent from the start, so an opacity above 0 later shows that the intro has
                // begun this picture's drop.
                s->setOpacity(0);
                scene->addChild(s);
            }
            pictures.push_back({e.back, e.front, [this, &e] { e.shownAt.push_back(now); }});
        }
        Intro* intro = Intro::create(to);
        intro->setPosition(360, 900);
        scene->addChild(intro);
        // The returned pointer is not owning. The scene holds the intro until it removes itself,
        // so a test that looks at it after 6.05 s needs a RefPtr of its own.
        intro->run(pictures, background.get());
        return intro;
    }
    // Advances to `t` seconds after run, frame by frame.
    void at(double t) {
        // Stops at the frame nearest to t, with half a frame of slack. For t = 3.1 the loop still
        // steps at 3.0833, which is below 3.0917, and ends on frame 186 at 3.1 s. For t = 3.28 it
        // ends on frame 197, at 3.2833 s. A t already passed does nothing.
        while (now + 1e-9 < t - 0.5 / 60) {
            // Rounding to 1/600 s, a tenth of a frame, keeps the sum from drifting. Frame 321
            // therefore gives the same double as the literal 5.35, which the exact vector
            // comparisons rely on. The clock moves before the step so that callbacks in that frame
            // record its own time.
            now = std::round((now + 1.0 / 60) * 600) / 600;  // the frame's time, seen by its callbacks
            app.step();
        }
    }
    int bgmStarts(const std::string& name) const {
        return static_cast<int>(app.audio().callsNamed("playBackgroundMusic " + name + ".ogg loop=1").size());
    }

    // Declared before the RefPtr members and so destroyed after them: the background and the enemy
    // sprites are released while the app still exists.
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
    engine::RefPtr<StageBGLayer> background;
    std::vector<StandInEnemy> enemies;
    RecordingListener listener;
    double now = 0;
};

TEST_F(BossBattleTransitionAnimationTest, OneEnemyFinishesAtFiveFiftyFiveAndTheLayerIsGoneHalfASecondLater) {
    Intro* intro = start(1, &listener);
    // Keeps the intro alive past its own removal, since getParent() is still read from it at 6.05
    // s.
    const engine::RefPtr<Intro> held = intro;
    // The start is reported from within run itself, before any frame has passed.
    EXPECT_EQ(listener.started, std::vector<double>{0.0});
    StandInEnemy& enemy = enemies[0];

    at(3.1 - 1.0 / 60);
    EXPECT_EQ(enemy.back->getOpacity(), 0) << "nothing of the enemy yet";
    at(3.1);
    EXPECT_EQ(enemy.back->getScaleX(), 5);
    EXPECT_EQ(enemy.back->getColor(), engine::Color3B::black());
    at(3.2);
    EXPECT_GT(enemy.back->getOpacity(), 0);
    EXPECT_EQ(enemy.front->getOpacity(), 0) << "the front one starts at 3.28 s";
    EXPECT_EQ(enemy.front->getScaleX(), 5);
    at(3.3);
    EXPECT_GT(enemy.front->getOpacity(), 0);
    // 0.72 s is 43.2 frames: each lands on the first frame after it.
    at(3.1 + 0.72 - 1.0 / 60);
    EXPECT_LT(enemy.back->getOpacity(), 255);
    at(3.1 + 0.72 + 1.0 / 60);
    EXPECT_EQ(enemy.back->getOpacity(), 255) << "the back picture lands over 0.72 s (e = 0.9)";
    EXPECT_NEAR(enemy.back->getScaleX(), 0.81f, 1e-4);
    // The front picture lands at 4.0 s, exactly frame 240, so the checks sit on frames 239 and 241
    // and do not hang on rounding at the landing itself.
    at(3.28 + 0.72 - 1.0 / 60);
    EXPECT_LT(enemy.front->getOpacity(), 255);
    at(3.28 + 0.72 + 1.0 / 60);
    EXPECT_EQ(enemy.front->getOpacity(), 255);
    EXPECT_NEAR(enemy.front->getScaleX(), 0.81f, 1e-4);

    // Last moment of the untouched hall: the darkening fills the 0.5 s from here to 5.1 s.
    at(4.6);
    EXPECT_EQ(background->getBackgroundSprite()->getColor(), engine::Color3B::white());
    at(5.1);
    EXPECT_EQ(background->getBackgroundSprite()->getColor(), engine::Color3B::black()) << "darkened by 5.1 s";
    EXPECT_EQ(enemy.back->getColor(), engine::Color3B::black()) << "the tint starts at 5.1 s";
    EXPECT_EQ(enemy.front->getColor(), engine::Color3B::black());
    EXPECT_FALSE(background->getDustParticle()->isEmitting());
    at(5.35 - 1.0 / 60);
    EXPECT_TRUE(enemy.shownAt.empty());
    at(5.35);
    EXPECT_EQ(enemy.back->getColor(), engine::Color3B::white());
    EXPECT_EQ(enemy.front->getColor(), engine::Color3B::white());
    EXPECT_EQ(enemy.shownAt, std::vector<double>{5.35}) << "shown after the back picture's tint";
    EXPECT_TRUE(background->getDustParticle()->isEmitting()) << "boss look at 5.35 s";
    // The background was created with effect element 2, one of those that get a shader, so a
    // program here shows that the boss look was switched on.
    EXPECT_NE(background->getBackgroundSprite()->getShaderProgram(), nullptr);

    at(5.55 - 1.0 / 60);
    EXPECT_TRUE(listener.finished.empty());
    at(5.55);
    EXPECT_EQ(listener.finished, std::vector<double>{5.55});
    EXPECT_EQ(background->getBackgroundSprite()->getColor(), engine::Color3B::white()) << "brightened";
    at(6.05 - 1.0 / 60);
    EXPECT_EQ(intro->getParent(), scene);
    at(6.05);
    EXPECT_EQ(intro->getParent(), nullptr) << "removed itself";
    // Runs well past the removal so that a repeated callback would show up in the counts.
    at(8);
    EXPECT_EQ(listener.started.size(), 1u);
    EXPECT_EQ(listener.finished.size(), 1u);
    EXPECT_EQ(enemy.shownAt.size(), 1u);
}

TEST_F(BossBattleTransitionAnimationTest, ThreeEnemiesDropInTurnAndAllTakeTheirColoursTogether) {
    start(3, &listener);
    // The drops are staggered: enemy 0 starts at 3.1 s and enemy 2 at 3.3 s, so at 3.3 s the last
    // one is still at opacity 0 and needs one more frame.
    at(3.3);
    EXPECT_GT(enemies[1].back->getOpacity(), 0);
    EXPECT_EQ(enemies[2].back->getOpacity(), 0) << "enemy 2 starts dropping at 3.3 s";
    at(3.3 + 1.0 / 60);
    EXPECT_GT(enemies[2].back->getOpacity(), 0);
    at(5.1);
    for (const StandInEnemy& e : enemies) {
        EXPECT_EQ(e.back->getColor(), engine::Color3B::black());
        EXPECT_EQ(e.front->getColor(), engine::Color3B::black());
        EXPECT_EQ(e.front->getOpacity(), 255) << "landed before the tint";
    }
    // One frame into the tint no picture may still be black, which proves that the colours, unlike
    // the drops, are not staggered.
    at(5.1 + 1.0 / 60);
    for (const StandInEnemy& e : enemies) {
        EXPECT_NE(e.back->getColor(), engine::Color3B::black());
        EXPECT_NE(e.front->getColor(), engine::Color3B::black());
    }
    at(5.35);
    for (const StandInEnemy& e : enemies)
        EXPECT_EQ(e.shownAt, std::vector<double>{5.35});
    at(5.55);
    EXPECT_EQ(listener.finished, std::vector<double>{5.55}) << "the end does not depend on the count";
}

TEST_F(BossBattleTransitionAnimationTest, TheMusicFadesOutOverTheFirstHalfAndTheBossTrackStartsAtItsEnd) {
    // A normal track has to be playing, or there would be nothing to fade. Its own calls are then
    // cleared so that the counts below cover the intro alone.
    Keltra::SoundManager::getInstance()->playBGM(ResourcesPath::BGM::QuestNormal);
    app.audio().clearCalls();
    // A null listener is allowed; the intro runs its course without reporting.
    start(1, nullptr);
    EXPECT_EQ(app.audio()
                  .callsNamed(std::string("playEffect ") + ResourcesPath::SE::Puzzle_AlertBoss + ".ogg")
                  .size(),
              1u);
    at(3.1 - 1.0 / 60);
    EXPECT_EQ(bgmStarts(ResourcesPath::BGM::QuestBoss), 0);
    EXPECT_GT(app.audio().getBackgroundMusicVolume(), 0.0f) << "still fading";
    at(3.1);
    EXPECT_EQ(bgmStarts(ResourcesPath::BGM::QuestBoss), 1);
    EXPECT_EQ(app.audio().callsNamed("stopBackgroundMusic").size(), 1u) << "the old track stopped at the end";
}

TEST_F(BossBattleTransitionAnimationTest, RingAndTitleFollowTheirTimings) {
    Intro* intro = start(1, nullptr);
    SoulEffect* ring = intro->getSoulEffect();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->getScaleX(), 3);
    EXPECT_EQ(ring->getWisp(0)->getOpacity(), 0);
    at(0.75);
    EXPECT_EQ(ring->getScaleX(), 1);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_EQ(ring->getWisp(3)->getOpacity(), 255);
    EXPECT_EQ(ring->getWisp(0)->getSpriteFrame()->getName(), "item_boss_hitodama02.png")
        << "second frame at 0.75 s (0.15 s a frame)";
    // Still 0.05 s before the intro removes itself, so the unowned intro and ring pointers are
    // valid here.
    at(6 - 0.0);
    EXPECT_NEAR(ring->getWisp(0)->getPosition().x, SoulEffect::kCorners[0].x, 0.5f) << "one loop in 6 s";
    EXPECT_NEAR(ring->getWisp(0)->getPosition().y, SoulEffect::kCorners[0].y, 0.5f);

    for (int i = 0; i < Intro::kTitlePieceCount; ++i)
        EXPECT_EQ(intro->getTitlePiece(i)->getOpacity(), 0) << i;
}

TEST_F(BossBattleTransitionAnimationTest, TitlePiecesLandThenAreAllGoneAtTheHalf) {
    Intro* intro = start(1, nullptr);
    for (int i = 0; i < Intro::kTitlePieceCount; ++i) {
        // Each piece starts 0.085 s after the one before and takes 0.51 s: piece 0 lands at 1.26
        // s, piece 3 at 0.75 + 0.255 + 0.51 = 1.515 s. The times rise with i, as at() needs.
        const double landed = 0.75 + 0.085 * i + 0.51;
        at(landed);
        engine::Sprite* piece = intro->getTitlePiece(i);
        EXPECT_EQ(piece->getOpacity(), 255) << i;
        EXPECT_NEAR(piece->getPosition().x, Intro::kTitleEnd[static_cast<std::size_t>(i)].x, 0.01f) << i;
        EXPECT_NEAR(piece->getPosition().y, Intro::kTitleEnd[static_cast<std::size_t>(i)].y, 0.01f) << i;
    }
    at(3.1);
    for (int i = 0; i < Intro::kTitlePieceCount; ++i)
        EXPECT_EQ(intro->getTitlePiece(i)->getOpacity(), 0) << i;
    // The ring outlasts the title: its fade starts at the half, 3.1 s, and is over 0.3 s later.
    at(3.4);
    EXPECT_EQ(intro->getSoulEffect()->getOpacity(), 0) << "the ring fades out over 0.3 s";
}

TEST_F(BossBattleTransitionAnimationTest, ManyEnemiesAndNoBackgroundStillEndOnTime) {
    EXPECT_FLOAT_EQ(Intro::entryFactor(1), 0.9f);
    EXPECT_FLOAT_EQ(Intro::entryFactor(12), 0.1f) << "kept positive";
    // Built by hand because start() always supplies a front picture and a background, and both are
    // to be null here. As there, the vector gets its final size before references to it are
    // captured.
    enemies.resize(12);
    std::vector<Intro::EnemyPictures> pictures;
    for (StandInEnemy& e : enemies) {
        scene->addChild(e.back.get());
        pictures.push_back({e.back, nullptr, [this, &e] { e.shownAt.push_back(now); }});
    }
    const engine::RefPtr<Intro> intro = Intro::create(&listener);
    scene->addChild(intro.get());
    intro->run(pictures, nullptr);
    at(5.55);
    EXPECT_EQ(listener.finished, std::vector<double>{5.55});
    at(7);
    for (const StandInEnemy& e : enemies) {
        EXPECT_EQ(e.shownAt.size(), 1u);
        // The same final scale as with one enemy, although the entry factor is 0.1 instead of 0.9:
        // the factor must not change where a picture ends up.
        EXPECT_NEAR(e.back->getScaleX(), 0.81f, 1e-5);
    }
    EXPECT_EQ(intro->getParent(), nullptr);
}

TEST_F(BossBattleTransitionAnimationTest, TheGlobalZIsIgnored) {
    Intro* intro = Intro::create(nullptr);
    // Called through the base type, as code that knows it only as a node would do, so the value
    // has to be dropped on that path too.
    engine::Node* asNode = intro;
    asNode->setGlobalZOrder(7);
    EXPECT_EQ(intro->getGlobalZOrder(), 0);
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
