/*
 * Animates one talisman sprite per drawn creature and reports through a single completion.
 * Creation stores the completion and loads the atlas; run then builds the sprites as black
 * silhouettes and hands them to runSingle or runPlural, whose actions whiten, enlarge and fade
 * them. The completion hangs on the action that ends last, or is called directly when no sprite
 * could be made.
 */
#include "game/scenes/gacha/OfudaLayer.h"

#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/scenes/quest/effects/Effector.h"

namespace Fenwaro::Scenes::Gacha {

namespace {

constexpr const char* kCommonAnimationAtlas = "texture/common_animation_scene.plist";

engine::Action* whiten(float seconds) {
    return engine::TintTo::create(seconds, 255, 255, 255);
}

}  // namespace

OfudaLayer* OfudaLayer::create(std::function<void()> completion) {
    return engine::createWithInit<OfudaLayer>(
        [&](OfudaLayer& layer) { return layer.initWithCompletion(std::move(completion)); });
}

bool OfudaLayer::initWithCompletion(std::function<void()> completion) {
    if (!engine::Layer::init()) return false;
    mCompletion = std::move(completion);
    // Loaded here so that the frames are registered before run looks them up by name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kCommonAnimationAtlas);
    return true;
}

void OfudaLayer::run(const std::vector<int>& zelvakIds) {
    const float x = engine::Director::getInstance()->getVisibleSize().width / 2;
    const auto* zelvaks = Data::Local::ZelvakDataManager::getInstance();
    std::vector<engine::Node*> ofudas;
    for (int id : zelvakIds) {
        const Data::ZelvakBaseInfo* info = zelvaks->getZelvakBaseInfo(id);
        // An id without master data still gets a talisman, the one for rarity 0. Only a missing
        // frame drops it.
        engine::Sprite* ofuda = engine::Sprite::createWithSpriteFrameName(
            Quest::Effector::ofudaFrameForRarity(info ? info->getRarity() : 0));
        if (!ofuda) continue;
        ofuda->setPosition({x, kStartY});
        ofuda->setColor(engine::Color3B::black());
        addChild(ofuda);
        ofudas.push_back(ofuda);
    }
    // Nothing to show (every result unknown here): go on rather than wait for a fade that never comes.
    if (ofudas.empty()) {
        engine::log(engine::LogLevel::Warning, "gacha: no talisman to show; the draw goes on");
        // The local copy keeps the function alive while it runs, even if it leads to this layer
        // being destroyed.
        if (auto completion = mCompletion) completion();
        return;
    }
    if (ofudas.size() == 1)
        runSingle(ofudas.front());
    else
        runPlural(ofudas);
}

// Two stages of 1.5 seconds: the talisman grows to scale 10 while sinking 300 and turning white,
// then grows to 14 while fading. The completion follows after 3 seconds.
void OfudaLayer::runSingle(engine::Node* ofuda) {
    ofuda->runAction(engine::Sequence::create({
        engine::Spawn::create(
            {engine::ScaleTo::create(1.5f, 10), engine::MoveBy::create(1.5f, {0, -300}), whiten(1.5f)}),
        engine::Spawn::create({engine::ScaleTo::create(1.5f, 14), engine::FadeOut::create(1.5f)}),
        engine::CallFunc::create([this] {
            if (mCompletion) mCompletion();
        }),
    }));
}

void OfudaLayer::runPlural(const std::vector<engine::Node*>& ofudas) {
    const int n = static_cast<int>(ofudas.size());
    for (int i = 0; i < n; ++i) {
        // Starts straight up and goes round anticlockwise. The step is a whole number of degrees:
        // 10 talismans are 36 apart, while 7 are 51 apart with 54 left between the last and the
        // first.
        const float degrees = 90.0f + static_cast<float>(i * (360 / n));
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        const engine::Vec2 away{2000 * std::cos(radians), 2000 * std::sin(radians)};
        std::vector<engine::Action*> fade{whiten(1.0f), engine::FadeOut::create(1.0f)};
        // All talismans take equally long, so the one that starts last also ends last. With 10 it
        // starts at 1.8 seconds and has faded at 3.8.
        if (i == n - 1)
            fade.push_back(engine::CallFunc::create([this] {
                if (mCompletion) mCompletion();
            }));
        ofudas[i]->runAction(engine::Sequence::create({
            engine::DelayTime::create(2.0f / static_cast<float>(n) * static_cast<float>(i)),
            engine::Spawn::create({engine::MoveBy::create(1.5f, away), engine::ScaleTo::create(1.5f, 10),
                                   engine::Sequence::create(fade)}),
        }));
    }
}

}  // namespace Fenwaro::Scenes::Gacha
