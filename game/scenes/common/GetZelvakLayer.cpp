/*
 * Plays the reveal of one owned creature as a fixed timeline and tells a listener when the player
 * has seen it. Initialisation copies what it needs from the server-state mirror and builds the
 * hidden tree; the first onEnter then starts parallel delays: the drop at 0 s, the banner at 0.4
 * s, the sparkles at 0.8 s and taps at 1.6 s. From there a tap or the back key finishes the card,
 * or, with the status flag, the status scene is pushed on top and coming back finishes it.
 * mIsTapAllowed gates input, while mIsStarted and mIsStatusShown tell a first entry from a return.
 */
#include "game/scenes/common/GetZelvakLayer.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/GetZelvakLayerListener.h"
#include "game/scenes/common/GetZelvakLayerUI.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Gacha {

GetZelvakLayer::~GetZelvakLayer() = default;

GetZelvakLayer* GetZelvakLayer::create(int userZelvakId, bool showStatus, GetZelvakLayerListener* listener) {
    return engine::createWithInit<GetZelvakLayer>(
        [&](GetZelvakLayer& layer) { return layer.initWithUserZelvak(userZelvakId, showStatus, listener); });
}

// Two ids are in play: userZelvakId names the player's own copy and is kept for the status screen,
// while owned->getId() names the creature and picks its picture. The rarity is copied out, so the
// record's pointer is not needed after this call.
bool GetZelvakLayer::initWithUserZelvak(int userZelvakId, bool showStatus, GetZelvakLayerListener* listener) {
    if (!engine::Layer::init()) return false;
    const Data::UserZelvakInfo* owned =
        Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(userZelvakId);
    if (!owned) {
        engine::log(engine::LogLevel::Warning,
                    "reveal card: no owned creature " + std::to_string(userZelvakId));
        return false;
    }
    mZelvakSprite = createZelvakSprite(owned->getId());
    if (!mZelvakSprite) {
        engine::log(engine::LogLevel::Warning,
                    "reveal card: no picture of creature " + std::to_string(owned->getId()));
        return false;
    }
    mUserZelvakId = userZelvakId;
    mRarity = owned->getRarity();
    mShowStatus = showStatus;
    mListener = listener;

    setContentSize({720, 1280});
    // With the anchor counted, a parent places the card by its centre. The layout node has the
    // same 720 x 1280 size and sits at (360, 640), so the two cover each other exactly.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    mLayoutNode = GetZelvakLayerUI::createLayoutNode();
    mLayoutNode->setTag(kLayoutNodeTag);
    addChild(mLayoutNode.get());
    // The creature hangs under the base node, so its position, and the drop that animates it, are
    // measured from the base and not from the screen corner.
    mLayoutNode->getChildByTag(GetZelvakLayerUI::kZelvakBaseTag)->addChild(mZelvakSprite.get());

    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(true);
    // Never claimed: the swallow flag keeps nothing from the screens below.
    mTouchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Taps before 1.6 s do nothing. The card acts when the finger goes down, whereas the back
        // key acts on release.
        if (mIsTapAllowed) notifyFinished();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mTouchListener.get(), this);
    return true;
}

void GetZelvakLayer::onEnter() {
    engine::Layer::onEnter();
    // Popping the status scene enters the card again; without this guard the reveal would replay
    // and the listeners and delays would be added twice.
    if (mIsStarted) return;
    mIsStarted = true;
    runActionShowZelvak();
    // Each delay is its own action on the layer, so all of them count from this moment and do not
    // wait for one another. The banner at 0.4 s coincides with the end of the creature's fall.
    runAction(engine::Sequence::create({engine::DelayTime::create(kBannerDelay),
                                        engine::CallFunc::create([this] { runActionShowRareString(); })}));
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShineDelay), engine::CallFunc::create([this] { addWideShine(); })}));
    // The back key is heard only on cards that show the status screen; other cards finish by touch
    // alone.
    if (mShowStatus) {
        mKeyListener = engine::EventListenerKeyboard::create();
        mKeyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::Back && mIsTapAllowed) notifyFinished();
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            mKeyListener.get(), this);
    }
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kTapDelay), engine::CallFunc::create([this] { allowTaps(); })}));
}

// Also runs on the first entry, when mIsStatusShown is still false and nothing must be reported.
void GetZelvakLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Back in view after the status screen: the player has seen the creature.
    if (!mIsStatusShown) return;
    runAction(engine::Sequence::create({engine::DelayTime::create(kBackInViewDelay),
                                        engine::CallFunc::create([this] { notifyFinished(); })}));
}

// Ratings above 5 share the five-part banner, and below 3 the tag stays -1, which gives null. The
// result is the node itself whether or not it has been made visible yet.
engine::Node* GetZelvakLayer::getRareBanner() const {
    int tag = -1;
    if (mRarity >= 5)
        tag = GetZelvakLayerUI::kBannerFiveTag;
    else if (mRarity == 4)
        tag = GetZelvakLayerUI::kBannerFourTag;
    else if (mRarity == 3)
        tag = GetZelvakLayerUI::kBannerThreeTag;
    return tag < 0 ? nullptr : mLayoutNode->getChildByTag(tag);
}

// The resting place and scale are read before they are overwritten, because they are the targets
// of the fall. Height 1280 is relative to the base at 538, so the sprite starts near 1818, above
// the screen's top edge. Fall, zoom and fade share 0.4 s; four steps of 0.033 s then make it
// quiver, ending at scale 1 after about 0.53 s.
void GetZelvakLayer::runActionShowZelvak() {
    engine::Sprite* sprite = mZelvakSprite.get();
    const engine::Vec2 place = sprite->getPosition();
    const float scale = sprite->getScale();
    sprite->setPosition({place.x, 1280});
    sprite->setScale(3);
    sprite->setOpacity(0);
    sprite->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(kShowSeconds, place),
                                engine::ScaleTo::create(kShowSeconds, scale),
                                engine::FadeIn::create(kShowSeconds)}),
         engine::ScaleTo::create(kSettleStepSeconds, 0.97f), engine::ScaleTo::create(kSettleStepSeconds, 1),
         engine::ScaleTo::create(kSettleStepSeconds, 0.95f),
         engine::ScaleTo::create(kSettleStepSeconds, 1)}));
}

void GetZelvakLayer::runActionShowRareString() {
    engine::Node* banner = getRareBanner();
    // Below rarity 3 there is no banner, and the sound is skipped with it.
    if (!banner) return;
    playSE(mRarity >= 5 ? ResourcesPath::SE::EvolutionSuccessRare
                        : ResourcesPath::SE::EvolutionSuccessNormal);
    // The banner's own scale is the target of the bounce, so it must be read before 1.8 replaces
    // it.
    const float scale = banner->getScale();
    banner->setScale(1.8f);
    banner->setVisible(true);
    banner->runAction(engine::EaseBounceOut(engine::ScaleTo::create(kBannerSeconds, scale)));
    // The fade runs on each picture of the banner, while the bounce runs on the banner as a whole.
    for (engine::Node* part : banner->getChildren()) {
        part->setOpacity(0);
        part->runAction(engine::FadeIn::create(kBannerSeconds));
    }
}

void GetZelvakLayer::addWideShine() {
    auto* shine = Particles::Gacha::WideShine::create();
    // The sparkles are decoration: without them the card carries on, and taps are still allowed at
    // 1.6 s.
    if (!shine) return;
    shine->setTag(kWideShineTag);
    shine->setPosition({360, 640});
    mLayoutNode->addChild(shine);
}

// Taps are opened before the push is tried, so a refused push still leaves a way to finish the
// card. mIsStatusShown is set only after a successful push, since it is what turns the next entry
// into the finish signal.
void GetZelvakLayer::allowTaps() {
    mIsTapAllowed = true;
    if (!mShowStatus) return;
    // A guard closed by another change leaves the card waiting for a tap instead.
    if (Keltra::TransitionSupport::pushScene<Status::StatusScene, engine::TransitionFade>(
            kStatusFadeSeconds, mUserZelvakId, Status::UserZelvak, 1))
        mIsStatusShown = true;
}

// Shared end of the tap, back key and return paths. It keeps no record of earlier calls, so a
// listener can hear from the card more than once.
void GetZelvakLayer::notifyFinished() {
    if (mListener) mListener->onGetZelvakAnimationFinished();
}

}  // namespace Fenwaro::Scenes::Gacha
