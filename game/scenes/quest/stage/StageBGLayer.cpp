/*
 * Shows a stage's background picture with a white flash layer and two particle systems over it,
 * and offers effects that act on them. Creation loads the picture through the texture cache, with
 * one fallback picture, and leaves the particles stopped until enableBossStageEffect starts them.
 * Flash and shake use action tags to tell whether they are already running; darken and brighten
 * tint the picture itself.
 */
#include "game/scenes/quest/stage/StageBGLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/particles/QuestParticles.h"
#include "game/scenes/quest/effects/Effector.h"
#include "keltra/services/FileUtils.h"
#include "keltra/ui/Animation.h"

#include <string>

namespace Fenwaro::Scenes::Quest {

namespace {
constexpr int kShakeRangeX = 30;
constexpr int kShakeRangeY = 15;
constexpr engine::Vec2 kDustPosition{345, 186};
constexpr engine::Vec2 kFogPosition{290, 236};
}  // namespace

StageBGLayer* StageBGLayer::createWithBGInfo(int backgroundImageId,
                                             Constants::Dungeon::EffectElement effectElement) {
    return engine::createWithInit<StageBGLayer>(
        [&](StageBGLayer& l) { return l.initWithBGInfo(backgroundImageId, effectElement); });
}

// The name is set only after a picture was found, so a layer whose loading failed removes nothing
// from the cache.
StageBGLayer::~StageBGLayer() {
    if (!mTextureName.empty()) engine::TextureCache::getInstance().removeTextureForKey(mTextureName);
}

engine::Texture* StageBGLayer::loadTexture(const std::string& name) {
    auto& cache = engine::TextureCache::getInstance();
    if (engine::Texture* cached = cache.getTextureForKey(name)) return cached;
    // The loader's result only says whether it worked. The texture itself is then read from the
    // cache under the same name, and stays null if it isn't there.
    if (!Keltra::FileUtils::getInstance()->loadEncryptedTextureFromWD(name,
                                                                      DLResourcesPath::getImageFileBFKey()))
        return nullptr;
    return cache.getTextureForKey(name);
}

bool StageBGLayer::initWithBGInfo(int backgroundImageId, Constants::Dungeon::EffectElement effectElement) {
    if (!engine::Layer::init()) return false;
    mBackgroundId = backgroundImageId;
    mEffectElement = effectElement;

    int shown = backgroundImageId;
    std::string name = DLResourcesPath::getDungeonTextureName(shown);
    engine::Texture* texture = loadTexture(name);
    // The fallback is tried once, and not at all when the requested picture is the fallback
    // itself. If it fails too, creation fails.
    if (!texture && shown != kFallbackBackgroundId) {
        engine::log(engine::LogLevel::Warning,
                    "StageBGLayer: background " + std::to_string(backgroundImageId) +
                        " missing, falling back to " + std::to_string(kFallbackBackgroundId));
        shown = kFallbackBackgroundId;
        name = DLResourcesPath::getDungeonTextureName(shown);
        texture = loadTexture(name);
    }
    if (!texture) {
        engine::log(engine::LogLevel::Error,
                    "StageBGLayer: no background picture for " + std::to_string(backgroundImageId));
        return false;
    }
    // mShownId can differ from mBackgroundId, which keeps the requested id. The texture name must
    // be that of the picture really loaded, as the destructor removes the cache entry by it.
    mShownId = shown;
    mTextureName = name;

    setContentSize({kWidth, kHeight});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);
    const engine::Vec2 centre{kWidth / 2, kHeight / 2};

    mBackground = engine::Sprite::createWithTexture(texture);
    mBackground->setPosition(centre);
    mBackground->setOpacity(0);
    addChild(mBackground.get());
    mBackground->runAction(engine::FadeIn::create(kFadeInSeconds));

    mFlash = engine::LayerColor::create({255, 255, 255, 255}, kWidth, kHeight);
    mFlash->setIgnoreAnchorPointForPosition(false);
    mFlash->setAnchorPoint({0.5f, 0.5f});
    mFlash->setPosition(centre);
    mFlash->setVisible(false);
    addChild(mFlash.get());

    mDust = Particles::Quest::Dust::create();
    mFog = Particles::Quest::Fog::create();
    if (!mDust || !mFog) return false;
    mDust->setPosition(kDustPosition);
    mDust->stopSystem();
    addChild(mDust.get());
    mFog->setPosition(kFogPosition);
    mFog->stopSystem();
    addChild(mFog.get());
    return true;
}

void StageBGLayer::runDamageAnimation(float seconds) {
    // A call during a running blink is dropped, so frequent hits neither restart nor lengthen it.
    // With seconds = 0.2 the flash is hidden until 0.1 s, then white until 0.2 s.
    if (mFlash->getActionByTag(kBlinkActionTag)) return;
    mFlash->setVisible(true);
    // One blink: hidden for the first half, shown for the second, then hidden.
    auto* blink =
        engine::ActionTween::create(seconds, [](engine::Node* n, float t) { n->setVisible(t >= 0.5f); });
    auto* action = engine::Sequence::create({blink, engine::Hide::create()});
    action->setTag(kBlinkActionTag);
    mFlash->runAction(action);
}

void StageBGLayer::runShakeAnimation(float seconds) {
    // A shake in progress is left to finish and a new call is ignored. Only the picture moves; the
    // flash and the particles keep their places.
    if (mBackground->getActionByTag(kShakeActionTag)) return;
    engine::Action* shake = Keltra::Animation::createVibration(kShakeRangeX, kShakeRangeY, seconds, 0);
    shake->setTag(kShakeActionTag);
    mBackground->runAction(shake);
}

void StageBGLayer::runDarkenAnimation(float seconds) {
    mBackground->runAction(engine::TintTo::create(seconds, 0, 0, 0));
}

// White is the neutral tint, so this brings back the picture's own colours. It still works with
// the soft-light shader on, because that shader multiplies the texture by the vertex colour before
// blending.
void StageBGLayer::runBrightenAnimation(float seconds) {
    mBackground->runAction(engine::TintTo::create(seconds, 255, 255, 255));
}

bool StageBGLayer::enableBossStageEffect() {
    // The work is done once. Later calls return the first result, even a failed one, without
    // restarting the particles.
    if (mBossEffectOn) return mBossEffectResult;
    mBossEffectOn = true;
    mDust->resetSystem();
    mFog->resetSystem();
    // Elements 0, 6 and 7 have no tint and count as success. For the others the result is that of
    // setting the shader; the particles run either way.
    const bool tinted = mEffectElement != 0 && mEffectElement != 6 && mEffectElement != 7;
    mBossEffectResult = !tinted || Effector::setBossStageBGShader(mBackground.get(), mEffectElement);
    return mBossEffectResult;
}

}  // namespace Fenwaro::Scenes::Quest
