/*
 * Plays five flickering lightning bolts at the sides and centre of the view and reports the end
 * through one callback. The callback is shared by the whole file and is read while a layer is
 * initialised, so it has to be set before the layer is created. The factory gives each bolt its
 * chain of flashes and a fade, and each flash asks the layer for the next frame number.
 */
#include "game/scenes/gacha/ThunderLayer.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "keltra/services/RandomUtils.h"

namespace Fenwaro::Scenes::Gacha {

namespace {

constexpr const char* kCommonAnimationAtlas = "texture/common_animation_scene.plist";
constexpr float kBoltScale = 1.5f;

// Stays set after use, so later layers receive it too until it is replaced. Each layer takes a
// copy, and a change does not reach bolts already running.
std::function<void()> gAnimationCallBack;

void resetCallBack() {
    gAnimationCallBack = nullptr;
}
engine::ResetOnTestStart gReset{"Fenwaro::Scenes::Gacha::ThunderLayer", &resetCallBack};

// middle takes precedence over right, and a bolt with neither stands at the left edge.
struct Bolt {
    float rotation;
    bool right;
    bool middle;
    float y;
    int flashes;
};
constexpr Bolt kBolts[] = {
    {45, false, false, 300, 15}, {45, false, false, 0, 10},   {0, false, true, 0, 15},
    {-45, true, false, 0, 10},   {-45, true, false, 300, 15},
};

}  // namespace

ThunderLayer* ThunderLayer::create() {
    return engine::createWithInit<ThunderLayer>();
}

void ThunderLayer::setAnimationCallBack(std::function<void()> callback) {
    gAnimationCallBack = std::move(callback);
}

bool ThunderLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kCommonAnimationAtlas);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // The callback goes to one bolt only, so it runs once. Of the three bolts with 15 flashes the
    // strict comparison keeps the first, and all three end together.
    int longest = 0;
    for (int i = 1; i < static_cast<int>(std::size(kBolts)); ++i)
        if (kBolts[i].flashes > kBolts[longest].flashes) longest = i;
    for (int i = 0; i < static_cast<int>(std::size(kBolts)); ++i) {
        const Bolt& bolt = kBolts[i];
        const float x = bolt.middle ? width / 2 : bolt.right ? width : 0;
        engine::Sprite* sprite = ThunderAnimSpriteFactory::create(
            *this, bolt.rotation, x, bolt.y, bolt.flashes, i == longest ? gAnimationCallBack : nullptr);
        if (!sprite) return false;
        addChild(sprite, 0, i + 1);
    }
    return true;
}

// The last number is shared by all bolts, so two picks in a row differ even when they come from
// different bolts.
int ThunderLayer::pickFrame() {
    // Drawn among the five numbers left, so a repeat is impossible rather than retried.
    int frame = 0;
    if (mLastFrame >= 0 && mLastFrame <= kFrameCount) {
        frame = Keltra::getRandInt(0, kFrameCount - 1);
        // Skips over the last number: if kFrameCount is 5 and the last was 2, draws of 0 and 1
        // stand while 2, 3 and 4 become 3, 4 and 5.
        if (frame >= mLastFrame) ++frame;
    } else {
        frame = Keltra::getRandInt(0, kFrameCount);
    }
    mLastFrame = frame;
    return frame;
}

engine::Sprite* ThunderAnimSpriteFactory::create(ThunderLayer& layer, float rotation, float x, float y,
                                                 int flashes, std::function<void()> completion) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setScale(kBoltScale);
    sprite->setRotation(rotation);
    sprite->setPosition({x, y});
    ThunderLayer* owner = &layer;
    auto* flash = engine::Sequence::create({
        engine::DelayTime::create(ThunderLayer::kFlashSeconds),
        engine::CallFunc::create([owner, sprite] {
            const int frame = owner->pickFrame();
            // Number 0 is the dark moment between flashes: the bolt is hidden and keeps its old
            // frame.
            sprite->setVisible(frame != 0);
            if (frame == 0) return;
            char name[32];
            std::snprintf(name, sizeof name, "pane_gacha_thunder_%02d.png", frame);
            sprite->setSpriteFrame(name);
        }),
    });
    std::vector<engine::Action*> steps{engine::Repeat::create(flash, static_cast<unsigned>(flashes)),
                                       engine::FadeOut::create(ThunderLayer::kFadeSeconds)};
    // An empty function adds no step.
    if (completion) steps.push_back(engine::CallFunc::create(std::move(completion)));
    sprite->runAction(engine::Sequence::create(steps));
    return sprite;
}

}  // namespace Fenwaro::Scenes::Gacha
