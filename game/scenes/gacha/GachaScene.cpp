/*
 * Drives a draw from the pull of the fire ball to the return to the menu. Touches move mState
 * between Idle and Pulled and, on a release past the threshold, to Released, which is final. From
 * then on the timelines lead: their ends arrive in completedAnimationSequenceNamed, which starts
 * the next stage, and the talisman layer's callback starts the last timeline. The result layer
 * reports through the listener methods, which lead to transitionToMenuScene. update reads the same
 * mState to shake the clouds and streamers during a pull.
 */
#include "game/scenes/gacha/GachaScene.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/gacha/GachaStandIns.h"
#include "game/scenes/gacha/OfudaLayer.h"
#include "game/scenes/gacha/ShrineTintAnimRun.h"
#include "game/scenes/gacha/ThunderLayer.h"
#include "game/scenes/gacha/VortexLayer.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/particles/GachaParticles.h"
#include "keltra/services/RandomUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/Animation.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Gacha {

// Chooses the layout when the scene is made and the menu entrance when it is left, so it has to be
// set before createScene and stay unchanged until the menu is opened.
bool GachaScene::mIsFriendGacha = false;

namespace {

namespace SE = ResourcesPath::SE;

constexpr const char* kFriendGachaAtlas = "texture/friend_gacha_scene.plist";
constexpr const char* kRareGachaAtlas = "texture/rare_gacha_scene.plist";
constexpr const char* kArrowFrame = "gacha_item_01.png";
constexpr float kArrowY = 384;
constexpr float kArrowScale = 0.6f;
constexpr float kArrowBigScale = 0.7f;
constexpr float kArrowStepSeconds = 0.2f;
constexpr float kArrowSettleSeconds = 0.6f;
constexpr float kDragWidth = 600;
// Both points are inside the 600 x 900 drag layer, whose bottom edge is at 600 - 450 = 150: the
// resting ball is at height 510 in the scene, the thrown one starts at 240.
constexpr engine::Vec2 kBallInLayer{300, 360};
constexpr engine::Vec2 kThrownBallInLayer{300, 90};
constexpr float kSceneryFadeSeconds = 0.333f;
constexpr float kSmokeY = 480;
constexpr float kSmokeScale = 7;
constexpr float kShakeSeconds = 1;
constexpr int kShakeRange = 5;

void resetFriendFlag() {
    GachaScene::setIsFriendGacha(false);
}
engine::ResetOnTestStart gReset{"Fenwaro::Scenes::Gacha::GachaScene", &resetFriendFlag};

float visibleWidth() {
    return engine::Director::getInstance()->getVisibleSize().width;
}

void stopAllSoundEffects() {
    engine::AudioEngine::getInstance()->stopAllEffects();
}

// The menu as the hand-over makes it, so a guarded replacement can build it.
struct MenuHandOver {
    static engine::Scene* createScene(int entrance) { return Opening::HandOver::createMenuScene(entrance); }
};

}  // namespace

engine::Scene* GachaScene::createScene(const std::vector<int>& results, const std::vector<int>& discoveries) {
    registerGachaStandIns();
    return CreateFuncWithLayoutTemplate::createScene<GachaScene, GachaSceneLoader>(results, discoveries);
}

bool GachaScene::initSceneWithArgs(const std::vector<int>& results, const std::vector<int>& discoveries) {
    mResults = results;
    mDiscoveries = discoveries;
    const float width = visibleWidth();

    mArrow = engine::Sprite::createWithSpriteFrameName(kArrowFrame);
    // An empty sprite replaces a frame that is not found, since later code such as onTouchMoved
    // uses mArrow unchecked.
    if (!mArrow) mArrow = engine::Sprite::create();
    mArrow->setPosition({width / 2, kArrowY});
    mArrow->setAnchorPoint({0.5f, 1});
    mArrow->setScale(kArrowScale);
    mArrow->setOpacity(0);
    addChild(mArrow.get(), 0, kArrowTag);
    runActionArrowInit();

    engine::Layer* drag = engine::Layer::create();
    drag->setContentSize({kDragWidth, kDragHeight});
    drag->setIgnoreAnchorPointForPosition(false);
    drag->setAnchorPoint({0.5f, 0.5f});
    drag->setPosition({width / 2, kDragLayerY});
    mDragLayer = drag;
    mFireBall = Particles::Gacha::Soul::create();
    if (mFireBall) {
        mFireBall->setPosition(kBallInLayer);
        drag->addChild(mFireBall.get());
    }
    addChild(drag, 0, kDragLayerTag);

    mVortex = VortexLayer::create();
    if (mVortex) addChild(mVortex.get(), 0, kVortexTag);

    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(true);
    mTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    mTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    mTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch ends the pull like a lifted finger, so the ball is thrown or springs back
    // instead of staying stretched.
    mTouchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mTouchListener.get(), this);

    ShrineTintAnimRun::init(getChildByTag(kShrineTag));
    scheduleUpdate();
    Keltra::SoundManager::getInstance()->preloadSE(SE::getGachaSE());
    return true;
}

void GachaScene::onEnter() {
    Keltra::BaseScene::onEnter();
    Platform::hideIndicator();
}

void GachaScene::runActionArrowInit() {
    mArrow->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::ScaleTo::create(kArrowStepSeconds, kArrowBigScale),
                               engine::FadeIn::create(kArrowStepSeconds)}),
        engine::CallFunc::create([this] { runActionArrowScale(); }),
    }));
}

// One beat takes 0.4 s. After runActionArrowInit the arrow is at 0.7 and shrinks first; after
// springBack it is already at 0.6, so the first step shows no change.
void GachaScene::runActionArrowScale() {
    mArrow->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kArrowStepSeconds, kArrowScale),
        engine::ScaleTo::create(kArrowStepSeconds, kArrowBigScale),
    })));
}

bool GachaScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The arrow must be fully shown: onTouchMoved stops its actions, and a fade-in cut short would
    // leave it below 255 and block touches for good.
    if (mState != Idle || !mArrow || mArrow->getOpacity() != 255) return false;
    // While the spring-back moves the layer, a new pull would fight with it over the same
    // position.
    if (mDragLayer->getActionByTag(kSpringBackActionTag)) return false;
    mTouchStart = touch->getLocation();
    return Keltra::getRectInWorldSpace(mDragLayer.get()).containsPoint(mTouchStart);
}

void GachaScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (mState == Released || !mFireBall) return;
    // Positive when the finger goes down. A pull of 90 gives a stretch of 990 / 900 = 1.1, the
    // layer at 510 and the arrow at 0.66; the release scale of 1.2 is passed beyond 180. An upward
    // drag keeps the layer at 600 and the stretch at 1.
    const float pulled = mTouchStart.y - touch->getLocation().y;
    mDragLayer->setPositionY(pulled < 0 ? kDragLayerY : kDragLayerY - pulled);
    const float stretch = std::max(1.0f, (pulled + kDragHeight) / kDragHeight);
    mFireBall->setScaleY(stretch);
    mArrow->stopAllActions();
    mArrow->setScaleY(kArrowScale * stretch);
    if (stretch > 1) {
        // Move events come many times in one pull; the flag keeps the sound from being started
        // again on each of them.
        if (!mIsPullSoundPlaying) {
            mPullSoundId = Keltra::SoundManager::getInstance()->playSE(SE::Gacha_PullFireBall, true);
            mIsPullSoundPlaying = true;
        }
    } else {
        stopAllSoundEffects();
        mIsPullSoundPlaying = false;
        mPullSoundId = -1;
    }
    // Easing back before letting go returns to Idle, so a pull can be called off. The vortex is
    // called on every move event, not just at the crossing.
    if (mFireBall->getScaleY() > kReleaseScale) {
        if (mVortex) mVortex->runActionFadeIn();
        mState = Pulled;
    } else {
        if (mVortex) mVortex->stopActionFadeOut();
        mState = Idle;
    }
}

void GachaScene::onTouchEnded(engine::Touch*, engine::Event*) {
    if (mState == Released || !mFireBall) return;
    stopAllSoundEffects();
    mIsPullSoundPlaying = false;
    mPullSoundId = -1;
    if (mFireBall->getScaleY() > kReleaseScale)
        throwFireBall();
    else
        springBack();
    if (mVortex) mVortex->stopActionFadeOut();
}

void GachaScene::throwFireBall() {
    if (engine::layout::AnimationManager* manager = getAnimationManager()) {
        // The scene becomes the delegate just before the first timeline it follows, since the rest
        // of the draw is driven by the reported ends.
        manager->setDelegate(this);
        manager->runAnimationsForSequenceNamed("ZoomIn");
    }
    if (engine::Node* scenery = getChildByTag(kSceneryTag))
        for (engine::Node* group : scenery->getChildren())
            for (engine::Node* part : group->getChildren())
                part->runAction(engine::FadeOut::create(kSceneryFadeSeconds));
    mState = Released;
    mArrow->setVisible(false);
    mFireBall->removeFromParent();
    // The layer was left pulled down; putting it back makes the throw start at the same point
    // however far the pull went.
    mDragLayer->setPositionY(kDragLayerY);
    // A fresh ball replaces the stretched one: turned by 180 degrees, it travels 1000 down while
    // growing to 8 times its size within 1 s.
    mFireBall = Particles::Gacha::Soul::create();
    if (mFireBall) {
        mFireBall->setPosition(kThrownBallInLayer);
        mFireBall->setRotation(180);
        mDragLayer->addChild(mFireBall.get());
        mFireBall->runAction(engine::Spawn::create(
            {engine::MoveBy::create(kFlySeconds, {0, -1000}), engine::ScaleTo::create(kFlySeconds, 8)}));
    }
    Keltra::SoundManager::getInstance()->playSE(SE::Gacha_FlyFireBall);
}

void GachaScene::springBack() {
    // A pull stretches just the y scale, so both axes are brought back to 0.6 before the pulse
    // starts again.
    mArrow->stopAllActions();
    mArrow->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kArrowSettleSeconds, kArrowScale),
        engine::CallFunc::create([this] { runActionArrowScale(); }),
    }));
    engine::Action* back = engine::MoveTo::create(kSpringBackSeconds, {visibleWidth() / 2, kDragLayerY});
    // The tag lets onTouchBegan find this move; for its 0.3 s no new pull is accepted.
    back->setTag(kSpringBackActionTag);
    mDragLayer->runAction(back);
    mFireBall->runAction(engine::ScaleTo::create(kSpringBackSeconds, 1));
}

void GachaScene::update(float) {
    // Idle writes the rest positions in each frame, so the shake ends by itself when a pull is
    // eased. After the release this method leaves the nodes alone.
    if (mState != Idle && mState != Pulled) return;
    engine::Node* clouds = getChildByTag(kCloudsTag);
    engine::Node* streamers = getChildByTag(kStreamersTag);
    streamers = streamers ? streamers->getChildByTag(1) : nullptr;
    int f = 0, g = 0;
    if (mState == Pulled) {
        f = Keltra::getRandInt(-10, 10);
        g = Keltra::getRandInt(0, 10);
    }
    const auto place = [](engine::Node* parent, int tag, float x, float y) {
        if (engine::Node* node = parent ? parent->getChildByTag(tag) : nullptr) node->setPosition({x, y});
    };
    const float fx = static_cast<float>(f), gy = static_cast<float>(g);
    place(clouds, 1, fx - 480, 1280 - gy);
    place(clouds, 2, fx + 480, 1280 - gy);
    place(streamers, 1, fx - 64, -gy);
    place(streamers, 2, fx + 64, -gy);
}

engine::layout::SelectorResolver::CallFuncHandler GachaScene::onResolveCallFuncSelector(
    const std::string& name) {
    // These names have to match the callbacks named in the layout file; both hit names share one
    // handler, and an unlisted name gets null.
    if (name == "onShrineScaleBig") return [this](engine::Node*) { onShrineScaleBig(); };
    if (name == "onShrineHit" || name == "onRareStringShowed")
        return [this](engine::Node* sender) { onShrineHit(sender); };
    return nullptr;
}

void GachaScene::onShrineScaleBig() {
    ShrineTintAnimRun::run(getChildByTag(kShrineTag));
}

void GachaScene::onShrineHit(engine::Node* sender) {
    Keltra::SoundManager::getInstance()->playSE(SE::Gacha_BreakDoor);
    if (auto* smoke = Particles::Gacha::Smoke::create(); smoke && sender) {
        smoke->setPosition({visibleWidth() / 2, kSmokeY});
        smoke->setScale(kSmokeScale);
        sender->addChild(smoke);
    }
    engine::Node* shrine = getChildByTag(kShrineTag);
    if (!shrine) return;
    // Up to six parts shake: two directly under the shrine and four under its body. A lookup may
    // give null, so the loop below checks. Each part gets its own vibration because an action can
    // run on just one node.
    std::vector<engine::Node*> parts{shrine->getChildByTag(2), shrine->getChildByTag(3)};
    if (engine::Node* body = shrine->getChildByTag(1))
        for (int tag = 1; tag <= 4; ++tag)
            parts.push_back(body->getChildByTag(tag));
    for (engine::Node* part : parts)
        if (part)
            part->runAction(Keltra::Animation::createVibration(kShakeRange, kShakeRange, kShakeSeconds, 0));
}

void GachaScene::completedAnimationSequenceNamed(const std::string& name) {
    engine::layout::AnimationManager* manager = getAnimationManager();
    // The order is ZoomIn, thunder with ZoomInShrine, a wait of 0.1 s, talismans, Zelvak, result.
    // The Zelvak timeline is started by the callback in showOfuda, not here.
    if (name == "ZoomIn") {
        Keltra::SoundManager::getInstance()->playSE(SE::Gacha_Thunder);
        if (ThunderLayer* thunder = ThunderLayer::create()) addChild(thunder);
        if (manager) manager->runAnimationsForSequenceNamed("ZoomInShrine");
    } else if (name == "ZoomInShrine") {
        Keltra::delayExecution(kOfudaDelay, [this] { showOfuda(); });
    } else if (name == "Zelvak") {
        showResult();
    }
}

// Turns owned ids into species ids for the talisman layer. Unknown owned ids are dropped and
// duplicates kept, so the list can be shorter than mResults.
std::vector<int> GachaScene::resultZelvakIds() const {
    const auto* users = Data::Server::UserDataManager::getInstance();
    std::vector<int> ids;
    for (int userZelvakId : mResults)
        if (const Data::UserZelvakInfo* owned = users->getUserZelvakInfo(userZelvakId))
            ids.push_back(owned->getId());
    return ids;
}

void GachaScene::showOfuda() {
    Keltra::SoundManager::getInstance()->playSE(SE::Gacha_ShowOfuda);
    OfudaLayer* ofuda = OfudaLayer::create([this] {
        if (engine::layout::AnimationManager* manager = getAnimationManager())
            manager->runAnimationsForSequenceNamed("Zelvak");
        Keltra::SoundManager::getInstance()->playSE(SE::Gacha_ShowZelvak);
    });
    if (!ofuda) return;
    addChild(ofuda);
    ofuda->run(resultZelvakIds());
}

void GachaScene::showResult() {
    engine::Node* result = nullptr;
    // An empty result list also takes the grid, which then reports its end without having shown an
    // icon.
    if (mResults.size() == 1)
        result = GetZelvakLayer::create(mResults.front(), true, this);
    else
        result = GachaPluralZelvakLayer::create(mResults, mDiscoveries, this);
    // Without a result layer no end would be reported, so the scene leaves at once.
    if (!result) {
        transitionToMenuScene();
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    result->setPosition({visible.width / 2, visible.height / 2});
    addChild(result);
}

void GachaScene::onGachaPluralZelvakAnimationFinished() {
    transitionToMenuScene();
}

void GachaScene::onGetZelvakAnimationFinished() {
    transitionToMenuScene();
}

void GachaScene::transitionToMenuScene() {
    // A second call would add another cover and start another scene change.
    if (mIsLeaving) return;
    mIsLeaving = true;
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile(kFriendGachaAtlas);
    frames.removeSpriteFramesFromFile(kRareGachaAtlas);
    engine::Sprite* cover = Keltra::createCoverSprite(engine::Color3B::black(), 0);
    addChild(cover, 10000);
    // The spawn lasts as long as its longer branch, 0.8 s, so the menu is opened under full black;
    // the indicator appears halfway, at 0.4 s.
    cover->runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::FadeIn::create(kCoverSeconds),
            engine::Sequence::create({engine::DelayTime::create(kIndicatorDelay),
                                      engine::CallFunc::create([] { Platform::showIndicator(); })}),
        }),
        engine::CallFunc::create([this] { replaceWithMenu(); }),
    }));
}

void GachaScene::replaceWithMenu() {
    const int entrance = mIsFriendGacha ? kMenuEntranceFriendGacha : kMenuEntranceStoneGacha;
    if (Keltra::TransitionSupport::replaceScene<MenuHandOver>(entrance)) return;
    // The draw is already the player's: never stay on the black cover. A closed guard opens with the end
    // of the running transition; a menu that cannot be made is offered again.
    if (!Keltra::TransitionSupport::getInstance()) {
        // A delay of 0 means the next frame, so the attempt is repeated frame by frame until the
        // guard opens.
        scheduleOnce([this](float) { replaceWithMenu(); }, 0, "retryMenu");
        return;
    }
    // The indicator gives way to the dialog and comes back with the retry.
    Platform::hideIndicator();
    showAPIFailDialog(true, nullptr, [this] {
        Platform::showIndicator();
        replaceWithMenu();
    });
}

}  // namespace Fenwaro::Scenes::Gacha
