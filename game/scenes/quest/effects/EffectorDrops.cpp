// The drops and the skill sprites of Effector: coins, the wallet, talismans and the slowdown clock.
#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/actions/Ease.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/effects/Effector.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

namespace SE = ResourcesPath::SE;
using engine::Action;
using engine::Vec2;

namespace {

constexpr const char* kCoinFrame = "icon_small_002.png";

// Runs the callback if there is one; a missing one is not an error.
engine::Action* callBack(std::function<void()> callback) {
    // The check is made when the step runs, because calling an empty std::function throws.
    return engine::CallFunc::create([cb = std::move(callback)] {
        if (cb) cb();
    });
}

// Each cycle returns to its starting height: +5, -10, +5 in 0.1 s for the first wave, and +5, -12,
// +7 in 0.104 s for the second. The slightly different rhythm keeps the waves from moving as one.
Action* coinBob(bool secondWave) {
    const float down = secondWave ? 12.0f : 10.0f;
    const float downTime = secondWave ? 0.052f : 0.05f;
    const float up = secondWave ? 7.0f : 5.0f;
    const float upTime = secondWave ? 0.027f : 0.025f;
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseOut(engine::MoveBy::create(0.025f, {0, 5}), 1.25f),
        engine::EaseInOut(engine::MoveBy::create(downTime, {0, -down}), 1.25f),
        engine::EaseIn(engine::MoveBy::create(upTime, {0, up}), 1.25f),
    }));
}

}  // namespace

TimedSprite Effector::createGetRewardMoneyActionSprite(std::function<void()> callback) {
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(kCoinFrame);
    // Squeezing the width to almost nothing and back looks like a coin turning over. Each flip
    // takes 0.05 s, so seven take 0.35 s.
    Action* flips =
        engine::Repeat::create(engine::Sequence::create({engine::ScaleTo::create(0.025f, 0.01f, 1),
                                                         engine::ScaleTo::create(0.025f, 1, 1)}),
                               7);
    // Both branches last 0.5 s: 0.3 + 0.05 + 0.15 for the rise and dip, and 0.15 + 0.35 for the
    // flips. The callback therefore fires at the returned 0.5 s, before the coin is removed.
    Action* action = engine::Sequence::create({
        engine::Spawn::create({
            engine::Sequence::create({
                engine::EaseOut(engine::MoveBy::create(0.3f, {0, 50}), 1.25f),
                engine::DelayTime::create(0.05f),
                engine::EaseIn(engine::MoveBy::create(0.15f, {0, -10}), 1.25f),
            }),
            engine::Sequence::create({engine::DelayTime::create(0.15f), flips}),
        }),
        callBack(std::move(callback)),
        engine::RemoveSelf::create(),
    });
    return {0.5f, action, coin};
}

MoneyDrop Effector::createAcquireDropMoneyActionSprite(const Vec2& from, const Vec2& to,
                                                       std::function<void()> callback) {
    // Where the five coins of a wave pop out around `from`; both waves use the same places.
    static constexpr Vec2 kOffsets[5] = {{-30, 30}, {0, 50}, {30, 30}, {-15, 0}, {15, 0}};
    MoneyDrop drop;
    // This is close to when the callback fires (1.95 s) and is not the end of every coin: the last
    // one is removed at 2.45 s, so the nodes must be left to remove themselves.
    drop.seconds = 2.0f;

    engine::Sprite* wallet = engine::Sprite::createWithSpriteFrameName("item_money_01.png");
    engine::Sprite* open = engine::Sprite::createWithSpriteFrameName("item_money_02.png");
    open->setPosition(wallet->getContentSize().width / 2, wallet->getContentSize().height / 2);
    open->setVisible(false);
    wallet->addChild(open, 0, 1);
    wallet->setPosition(from);
    drop.nodes[0] = wallet;
    // The wallet opens at 0.1 + 0.75 = 0.85 s, exactly when the coins' first delay ends. It starts
    // to fade at 1.5 s and is removed at about 1.94 s. Changing the opening time means changing
    // the coins' delay as well.
    drop.actions[0] = engine::Sequence::create({
        engine::JumpBy::create(0.1f, {0, 0}, 20, 1),
        engine::DelayTime::create(0.75f),
        engine::CallFunc::create([wallet, open] {
            open->setVisible(true);
            // The closed picture is hidden by opacity because hiding the node itself would hide
            // its child, the open picture, too.
            wallet->setOpacity(0);
            Keltra::SoundManager::getInstance()->playSE(SE::Puzzle_OpenWallet);
        }),
        engine::DelayTime::create(0.65f),
        engine::CallFunc::create([open] { open->runAction(engine::FadeOut::create(0.1875f)); }),
        engine::DelayTime::create(0.1875f + 0.25f),
        engine::RemoveSelf::create(),
    });

    for (int j = 0; j < MoneyDrop::kCoins; ++j) {
        const int k = j % 5;
        const bool second = j >= 5;
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(kCoinFrame);
        coin->setPosition(from);
        // Coins wait unseen at the wallet's place until it opens.
        coin->setOpacity(0);
        coin->setLocalZOrder(second ? 2 : 1);
        const Vec2 offset = kOffsets[k];
        const Vec2 c = from + offset;
        // The first control point is the coin's own starting place, so the path sets off straight
        // towards this second one. Coins at or right of the middle leave vertically and arrive
        // sideways; the others do the reverse. From (100, 100) to (300, 400), coin 0 starts at
        // (70, 130) and heads for (300, 130), while coin 2 starts at (130, 130) and heads for
        // (130, 400).
        const Vec2 control2 = offset.x >= 0 ? Vec2(c.x, to.y) : Vec2(to.x, c.y);
        // Coins of a wave leave 0.125 s apart, and the second wave 0.3 s after the first. The
        // swelling to 1.5 fills the last 0.025 s of the 0.25 s flight.
        std::vector<Action*> steps = {
            engine::DelayTime::create(0.85f),
            engine::Spawn::create({engine::MoveBy::create(0.05f, offset), engine::FadeIn::create(0.05f)}),
            engine::CallFunc::create([coin, second] {
                Action* bob = coinBob(second);
                // The bob never ends, so it runs beside the sequence instead of inside it, and the
                // tag is how a later step stops it. It has to stop before the flight, as both set
                // the coin's position; a bob cut off midway does no harm because the flight ends
                // at an absolute point.
                bob->setTag(1);
                coin->runAction(bob);
            }),
            engine::DelayTime::create(0.5f + 0.125f * static_cast<float>(k) + (second ? 0.3f : 0.0f)),
            engine::CallFunc::create([coin] { coin->stopActionByTag(1); }),
            engine::Spawn::create({
                engine::BezierTo::create(0.25f, c, control2, to),
                engine::Sequence::create(
                    {engine::DelayTime::create(0.225f), engine::ScaleTo::create(0.025f, 1.5f)}),
            }),
        };
        // The first coin of the second wave is the one that tells of the arrival.
        if (j == 5) steps.push_back(callBack(callback));
        // Comes after the callback step, which runs at 0.85 + 0.05 + 0.8 + 0.25 = 1.95 s.
        steps.push_back(engine::RemoveSelf::create());
        drop.nodes[static_cast<std::size_t>(j + 1)] = coin;
        // The steps capture this very coin, so the action must run on the node with the same
        // index.
        drop.actions[static_cast<std::size_t>(j + 1)] = engine::Sequence::create(steps);
    }
    return drop;
}

// Anything outside 1 to 4 is shown as gold, including 0 and negative values.
const char* Effector::ofudaFrameForRarity(int rarity) {
    switch (rarity) {
        case 1:
        case 2:
            return "item_ohuda_normal.png";
        case 3:
            return "item_ohuda_bronze.png";
        case 4:
            return "item_ohuda_silver.png";
        default:
            return "item_ohuda_gold.png";
    }
}

TalismanDrop Effector::createAcquireDropOfudaActionSprite(int rarity, const Vec2& from, const Vec2& to,
                                                          std::function<void()> callback) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(ofudaFrameForRarity(rarity));
    sprite->setPosition(from);
    sprite->setOpacity(0);
    // The wave distortion is drawn by no renderer here; the wrapper runs for the wave's two seconds.
    engine::Node* grid = engine::Node::create();
    // The caller adds the wrapper to the scene but runs the action on the sprite. The last step
    // removes the wrapper and the sprite along with it. The wrapper is left at its origin, so
    // `from` and `to` are in its parent's coordinates.
    grid->addChild(sprite);
    grid->runAction(engine::DelayTime::create(2.0f));
    const Vec2 d = from - to;
    // Degrees, clockwise when positive, that point the sprite's top along its flight: a target
    // straight above gives 0, one straight to the left gives -90.
    const float turn = static_cast<float>(std::atan2(-d.y, d.x) * 180.0 / std::numbers::pi) - 90.0f;
    // The flight group starts at 1.2 s, and the sprite has faded out by about 1.99 s, which the
    // returned 2 s covers. The 2 s turn is the group's longest part, so only some 40% of it is
    // seen, and it holds back the callback and the removal until 3.2 s.
    Action* action = engine::Sequence::create({
        engine::FadeIn::create(0.7f),
        engine::CallFunc::create(
            [] { Keltra::SoundManager::getInstance()->playSE(SE::Puzzle_OfudaAbsorbed); }),
        engine::DelayTime::create(0.5f),
        engine::Spawn::create({
            engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.8f),
                                      engine::EaseIn(engine::ScaleTo::create(0.5f, 0.3f), 1.25f)}),
            engine::Sequence::create(
                {engine::DelayTime::create(0.3f), engine::EaseIn(engine::MoveTo::create(0.5f, to), 1.25f)}),
            engine::RotateBy::create(2.0f, turn),
            engine::Sequence::create({engine::DelayTime::create(0.775f), engine::FadeOut::create(0.01125f)}),
        }),
        callBack(std::move(callback)),
        engine::CallFunc::create([grid] { grid->removeFromParent(); }),
    });
    return {2.0f, action, sprite, grid};
}

TimedSprite Effector::createSlowdownSkillActionSprite(std::function<void(float)> callback) {
    constexpr const char* kFrame = "eff_quest_01.png";
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kFrame);
    sprite->setScale(5);
    sprite->setOpacity(0);
    std::vector<engine::Sprite*> copies;
    for (int k = 0; k < 5; ++k) {
        engine::Sprite* copy = engine::Sprite::createWithSpriteFrameName(kFrame);
        copy->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
        copy->setOpacity(0);
        // As children the copies share the sprite's shrinking scale and are removed with it.
        sprite->addChild(copy);
        copies.push_back(copy);
    }
    // The sprite shrinks from 5 to 2.5. The four fades added below take 0.375, 0.3125, 0.25 and
    // 0.1875 s on this same sprite; all aim at 128, so that is its opacity when the group ends.
    std::vector<Action*> together = {engine::ScaleTo::create(0.375f, 2.5f)};
    for (int k = 0; k < 4; ++k)
        together.push_back(engine::FadeTo::create(0.375f - 0.0625f * static_cast<float>(k), 128));
    together.push_back(engine::CallFunc::create([copies] {
        for (std::size_t k = 0; k < copies.size(); ++k) {
            // Copy k flashes at 0.0625 * k s, then doubles in size and vanishes within 0.05 s,
            // before the next one starts. The last is done at 0.3 s, inside the 0.375 s shrink.
            copies[k]->runAction(engine::Sequence::create({
                engine::DelayTime::create(0.0625f * static_cast<float>(k)),
                engine::FadeTo::create(0, 128),
                engine::Spawn::create({engine::ScaleBy::create(0.05f, 2), engine::FadeOut::create(0.05f)}),
            }));
        }
    }));
    Action* action = engine::Sequence::create({
        engine::Spawn::create(together),
        engine::CallFunc::create([cb = std::move(callback)] {
            if (cb) cb(0.4f);
        }),
        engine::FadeOut::create(0.1875f),
        engine::RemoveSelf::create(),
    });
    // The sprite itself is gone after 0.375 + 0.1875 = 0.5625 s. The longer time returned equals
    // the 0.375 s before the callback plus the 0.4 passed to it, so keep the two in line.
    return {0.775f, action, sprite};
}

}  // namespace Fenwaro::Scenes::Quest
