/*
 * Places six sprites on the corners of a hexagon and, once startWisps is called, runs two endless
 * actions on each: one swaps its frames, the other moves it round the corners. Before that call
 * the wisps stand still on their first frame.
 */
#include "game/scenes/quest/stage/SoulEffect.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/CardinalSplineTo.h"

namespace Fenwaro::Scenes::Quest {

const std::array<engine::Vec2, SoulEffect::kWispCount> SoulEffect::kCorners = {
    engine::Vec2{125, 213}, engine::Vec2{200, 155}, engine::Vec2{200, 75},
    engine::Vec2{125, 38},  engine::Vec2{50, 75},   engine::Vec2{50, 155}};

namespace {
constexpr const char* kFrames[] = {"item_boss_hitodama01.png", "item_boss_hitodama02.png",
                                   "item_boss_hitodama03.png"};
constexpr int kFrameCount = 3;
}  // namespace

bool SoulEffect::init() {
    if (!engine::Layer::init()) return false;
    setContentSize({kSize, kSize});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);
    for (int i = 0; i < kWispCount; ++i) {
        auto* wisp = engine::Sprite::createWithSpriteFrameName(kFrames[0]);
        if (!wisp) return false;
        wisp->setPosition(kCorners[static_cast<std::size_t>(i)]);
        addChild(wisp);
        mWisps[static_cast<std::size_t>(i)] = wisp;
    }
    return true;
}

void SoulEffect::startWisps() {
    for (int i = 0; i < kWispCount; ++i) {
        engine::Sprite* wisp = mWisps[static_cast<std::size_t>(i)].get();
        // One pass through the three frames, each held for kFrameSeconds.
        auto* flicker =
            engine::ActionTween::create(kFrameSeconds * kFrameCount, [](engine::Node* n, float t) {
                // The progress t reaches 1 at the end of a pass, which would give index 3, so it
                // is capped at the last frame. At t = 0.5 the index is 1.
                const int frame = std::min(kFrameCount - 1, static_cast<int>(t * kFrameCount));
                static_cast<engine::Sprite*>(n)->setSpriteFrame(std::string(kFrames[frame]));
            });
        wisp->runAction(engine::RepeatForever::create(flicker));
        // A closed loop from this wisp's corner round the hexagon and back to it.
        std::vector<engine::Vec2> loop;
        // The first corner is added again at the end, so each repeat begins where the last one
        // stopped. Wisp 4 visits 4, 5, 0, 1, 2, 3, 4. All share one duration and start a corner
        // apart, which keeps the ring evenly spread.
        for (int k = 0; k <= kWispCount; ++k)
            loop.push_back(kCorners[static_cast<std::size_t>((i + k) % kWispCount)]);
        wisp->runAction(engine::RepeatForever::create(
            engine::CardinalSplineTo::create(kLoopSeconds, std::move(loop), kTension)));
    }
}

}  // namespace Fenwaro::Scenes::Quest
