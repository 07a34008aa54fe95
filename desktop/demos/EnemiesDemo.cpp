// The battle's enemy row: three enemies fading in with their gauges. Tap an enemy to lock the target
// marker on it (tap again to release); space or return plays the next step (a hit, poison, defence
// down, an attack, a death, a new wave), back the one before.

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/enemy/EnemyLayerListener.h"
#include "game/scenes/quest/enemy/Target.h"

namespace demos {

namespace {

namespace Q = Fenwaro::Scenes::Quest;
namespace Z = Fenwaro::Constants::Zelvak;
using Fenwaro::Data::EnemyZelvakInfo;

// The path is shared by the status line and the key hint, so both labels come out in the same
// font.
constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";

// The scene is its own listener, so taps come from the enemy layer into onEnemyTapped while keys
// and screen steps go through step(). Both act on the same enemies, but the lock in mLocked
// changes only by tapping or with a new wave, never by a hit or a death.
class EnemiesDemoScene final : public engine::Scene, public Q::EnemyLayerListener {
public:
    static EnemiesDemoScene* create() { return engine::createWithInit<EnemiesDemoScene>(); }

    bool init() override {
        if (!engine::Scene::init()) return false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        addChild(engine::LayerColor::create({40, 44, 60, 255}), -1);
        mLayer = Q::EnemyLayer::create({win.width, 500});
        mLayer->setPosition({win.width / 2, win.height - 400});
        // Without this the layer has nobody to report taps to and onEnemyTapped is not reached.
        mLayer->setListener(this);
        addChild(mLayer.get());
        mTarget = Q::Target::create();
        // The marker is a child of the scene at depth 5, above the enemy layer at 0 and below the
        // labels at 10.
        addChild(mTarget.get(), 5);
        mStatus = engine::Label::createWithTTF("", kFont, 32);
        mStatus->setPosition(win.width / 2, 320);
        addChild(mStatus.get(), 10);
        auto* hint = engine::Label::createWithTTF(
            "tap an enemy: target    space: next step    back: previous", kFont, 22);
        hint->setPosition(win.width / 2, 60);
        addChild(hint, 10);
        addStepControls(this, [this](int delta) { step(delta); });
        // This comes last because newWave() fills mLayer and hides mTarget, so both must exist by
        // now. It does not touch mStep, which stays at -1.
        newWave();
        return true;
    }

    void onEnemyTapped(int index) override {
        if (index == mLocked) {
            mLocked = -1;
            mTarget->hide(0.25f);
            return;
        }
        // A missing enemy leaves the old lock and the marker as they were, because mLocked is
        // changed only after this check.
        Q::Enemy* enemy = mLayer->getEnemy(index);
        if (!enemy) return;
        mLocked = index;
        engine::Sprite* picture = enemy->getFrontPicture();
        // The picture sits inside the enemy layer's own coordinates while the marker hangs on the
        // scene, so the picture's anchor point is carried over through world space.
        mTarget->setPosition(picture->convertToWorldSpace(picture->getAnchorPointInPoints()));
        // Changing from one enemy to another just moves the visible marker; the show animation
        // plays only when it was hidden.
        if (!mTarget->isVisible()) mTarget->show(0.25f);
    }

private:
    // Refills the row with full HP and drops the lock. It runs once from init() and again on the
    // last step of the cycle.
    void newWave() {
        mRecords.clear();
        mHP = {1200, 3000, 800};
        // The elements shift by one each wave: wave 0 gives 0, 1 and 4, wave 1 gives 1, 2 and 0.
        // The middle enemy is the large one and the only one with floating type 1.
        mRecords.push_back(enemyRecord(1, Z::Size140, mWave % 5, mHP[0], 2, 0));
        mRecords.push_back(enemyRecord(2, Z::Size230, (mWave + 1) % 5, mHP[1], 4, 1));
        mRecords.push_back(enemyRecord(3, Z::Size140, (mWave + 4) % 5, mHP[2], 1, 0));
        std::vector<const EnemyZelvakInfo*> list;
        // The loop must take references: the list holds addresses of the records in mRecords, and
        // a copy made by the loop would be gone after its turn.
        for (const EnemyZelvakInfo& r : mRecords)
            list.push_back(&r);
        mLayer->resetEnemies(list);
        mLayer->showEnemies(0.75f);
        mTarget->hide(0);
        mLocked = -1;
        ++mWave;
    }

    void step(int delta) {
        // Adding kSteps before the remainder keeps the sum from going negative on a step back.
        // From the initial -1 a forward step gives (-1 + 1 + 9) % 9 = 0, and stepping back from 0
        // gives 8, a new wave. Going back plays the earlier step's action again; it does not undo
        // anything.
        mStep = (mStep + delta + kSteps) % kSteps;
        // The remainder also picks the right enemy for the later steps: 3 and 6 give enemy 0, 4
        // and 7 give enemy 1, and 5 gives enemy 2, as the captions say.
        Q::Enemy* enemy = mLayer->getEnemy(mStep % 3);
        const char* what = "";
        switch (mStep) {
            case 0:
            case 1:
            case 2:
                what = "hit";
                if (!enemy) break;
                // The stored HP stops at 0, so enemy 2 goes 800, 450, 100, 0 over four rounds of
                // hits if no new wave comes between. The damage number stays 350 even when less HP
                // was left.
                mHP[mStep % 3] = std::max(0, mHP[mStep % 3] - 350);
                enemy->startDamageAnimation(0.25f, 350);
                enemy->setHPWithAnimation(mHP[mStep % 3], 0.25f);
                break;
            case 3:
                what = "poison 3 turns on enemy 0";
                if (enemy) enemy->setStateTurn(Z::Poison, 3);
                break;
            case 4:
                what = "defence down without end on enemy 1";
                if (enemy) enemy->setStateTurn(Z::DefenseDown, -1);
                break;
            case 5:
                what = "enemy 2 attacks; countdown back to 3";
                if (enemy)
                    enemy->startAttackAnimation(
                        0.15f, [enemy](float) { enemy->setAttackIntervalWithAnimation(3, 0.3f); });
                break;
            case 6:
                what = "poison ends on enemy 0";
                if (enemy) enemy->setStateTurn(Z::Poison, 0);
                break;
            case 7:
                what = "enemy 1 dies";
                if (enemy) enemy->startDeadAnimation(0.5f);
                break;
            default:
                what = "next wave";
                newWave();
                break;
        }
        mStatus->setString(std::to_string(mStep) + ": " + what);
    }

    // Must equal the cases of the switch in step(): 0 to 7 plus the default, which is reached as
    // 8.
    static constexpr int kSteps = 9;
    int mStep = -1;
    int mWave = 0;
    // Index of the enemy under the marker, -1 when none is locked.
    int mLocked = -1;
    std::vector<int> mHP;
    // Lives as long as the scene, since the layer is given pointers to these records. A deque does
    // not move its elements when more are added at the end.
    std::deque<EnemyZelvakInfo> mRecords;
    engine::RefPtr<Q::EnemyLayer> mLayer;
    engine::RefPtr<Q::Target> mTarget;
    engine::RefPtr<engine::Label> mStatus;
};

}  // namespace

// Stands outside the unnamed namespace, as newWave() calls it from above through its declaration
// in a header. The single element is wrapped in a list because the record can hold several.
EnemyZelvakInfo enemyRecord(int id, Z::DisplaySize size, int element, int hp, int interval, int floating) {
    EnemyZelvakInfo info;
    info.setId(id);
    info.setDisplaySize(size);
    info.setElements({element});
    info.setHp(hp);
    info.setAttackInterval(interval);
    info.setFloatingType(floating);
    return info;
}

engine::Scene* makeEnemiesDemo() {
    return EnemiesDemoScene::create();
}

}  // namespace demos
