/*
 * Plays the reveal of one owned creature as a chain of timed steps: the picture drops in, the
 * banner for its rarity follows, then sparkles. Initialisation builds the whole node tree with the
 * banners hidden and schedules the later steps, which find their nodes again by tag. With the
 * status flag set, allowTaps opens the way out and pushes the status screen; a tap, the back key
 * or the return from that screen then all meet in finish, which tells the listener once.
 */
#include "game/scenes/gacha/GetZelvakLayer.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Transition.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Gacha {

namespace {

constexpr engine::Size kDesign{720, 1280};
constexpr engine::Vec2 kZelvakBase{360, 538};
constexpr engine::Vec2 kBannerCentre{360, 960};
constexpr engine::Size kBannerSize{720, 200};
// Measured within the base node, which itself stands at y = 538, so the picture starts near 1818,
// above the 1280 high card.
constexpr float kDropFromY = 1280;
constexpr float kDropScale = 3;
constexpr float kBannerStartScale = 1.8f;
constexpr float kSettleStep = 0.033f;

struct Piece {
    const char* frame;
    float x;
};

// Builds one hidden banner with its pieces at zero opacity; runActionShowRareString reveals both.
// A piece whose frame is missing is left out, but the layer is still added under its tag, because
// the reveal uses the node found by that tag without a null check.
engine::Node* banner(int tag, std::initializer_list<Piece> pieces, engine::Node* parent) {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(kBannerSize);
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(kBannerCentre);
    layer->setVisible(false);
    for (const Piece& piece : pieces) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(piece.frame)) {
            sprite->setPosition({piece.x, 100});
            sprite->setOpacity(0);
            layer->addChild(sprite);
        }
    }
    parent->addChild(layer, 1, tag);
    return layer;
}

}  // namespace

GetZelvakLayer::~GetZelvakLayer() = default;

// The listener is kept as a plain pointer and not owned, so it must stay alive until finish has
// called it. Null is accepted.
GetZelvakLayer* GetZelvakLayer::create(int userZelvakId, bool showStatus, GetZelvakLayerListener* listener) {
    return engine::createWithInit<GetZelvakLayer>([&](GetZelvakLayer& layer) {
        return layer.initWithUserZelvakId(userZelvakId, showStatus, listener);
    });
}

// Ratings above 5 share the top banner. The result -1 makes the reveal skip both sound and banner.
int GetZelvakLayer::bannerTagForRarity(int rarity) {
    if (rarity >= 5) return kBannerTopTag;
    if (rarity == 4) return kBannerSuperTag;
    if (rarity == 3) return kBannerRareTag;
    return -1;
}

engine::Node* GetZelvakLayer::createLayoutNode() {
    engine::Node* node = engine::Node::create();
    node->setContentSize(kDesign);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition({kDesign.width / 2, kDesign.height / 2});
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName("transparent1x1.png");
    // An empty sprite will do as the base, since it only gives the picture a place and a parent.
    if (!base) base = engine::Sprite::create();
    base->setPosition(kZelvakBase);
    node->addChild(base, 0, kZelvakBaseTag);
    banner(kBannerRareTag, {{"item_rare_a_02.png", 252}, {"item_rare_a_03.png", 468}}, node);
    banner(kBannerSuperTag,
           {{"item_rare_a_01.png", 180}, {"item_rare_a_02.png", 360}, {"item_rare_a_03.png", 540}}, node);
    // The four gems are centred at 14, 38, 62 and 86 percent of the 720 wide banner.
    banner(kBannerTopTag,
           {{"item_rare_b_01.png", 100.8f},
            {"item_rare_b_02.png", 273.6f},
            {"item_rare_b_03.png", 446.4f},
            {"item_rare_b_04.png", 619.2f}},
           node);
    return node;
}

bool GetZelvakLayer::initWithUserZelvakId(int userZelvakId, bool showStatus,
                                          GetZelvakLayerListener* listener) {
    if (!engine::Layer::init()) return false;
    setContentSize(kDesign);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    mUserZelvakId = userZelvakId;
    mShowStatus = showStatus;
    mListener = listener;

    mLayoutNode = createLayoutNode();
    addChild(mLayoutNode.get());

    const Data::UserZelvakInfo* owned =
        Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(userZelvakId);
    // The owned id leads to the creature's master id, and that to the rarity. A gap at either step
    // gives rarity 0, which has no banner.
    const Data::ZelvakBaseInfo* master =
        owned ? Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(owned->getId()) : nullptr;
    mRarity = master ? master->getRarity() : 0;
    engine::Sprite* picture = owned ? createZelvakSprite(owned->getId()) : nullptr;
    if (picture) {
        mLayoutNode->getChildByTag(kZelvakBaseTag)->addChild(picture, 0, kZelvakSpriteTag);
    } else {
        engine::log(engine::LogLevel::Warning, "gacha: no picture for owned creature " +
                                                   std::to_string(userZelvakId) + "; the card goes on");
        // Dropping the rarity as well keeps a banner from appearing over an empty card.
        mRarity = 0;
    }

    auto* events = engine::Director::getInstance()->getEventDispatcher();
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(true);
    // The tap ends the card but is not claimed.
    mTouchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // mTapAllowed stays false until allowTaps runs, so early taps cannot cut the reveal short.
        if (mTapAllowed) finish();
        return false;
    };
    events->addEventListenerWithSceneGraphPriority(mTouchListener.get(), this);

    // The drop starts now and takes 0.4 seconds, and the banner is due as it lands. The sparkles
    // follow at 0.8, when the banner's bounce ends.
    runActionShowZelvak();
    scheduleOnce([this](float) { runActionShowRareString(); }, kRareStringDelay, "rareString");
    scheduleOnce(
        [this](float) {
            auto* shine = Particles::Gacha::WideShine::create();
            if (!shine) return;
            shine->setPosition({kDesign.width / 2, kDesign.height / 2});
            // Order 2 puts the sparkles over the banners at 1 and the picture at 0.
            mLayoutNode->addChild(shine, 2);
        },
        kShineDelay, "shine");
    // Only this branch schedules allowTaps. Without the flag taps have no effect and this layer
    // does not call the listener.
    if (mShowStatus) {
        mKeyListener = engine::EventListenerKeyboard::create();
        mKeyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::Back && mTapAllowed) finish();
        };
        events->addEventListenerWithSceneGraphPriority(mKeyListener.get(), this);
        scheduleOnce([this](float) { allowTaps(); }, kTapDelay, "allowTaps");
    }
    return true;
}

// The base and the picture both use tag 1, which works because they have different parents.
engine::Node* GetZelvakLayer::getZelvakSprite() const {
    engine::Node* base = mLayoutNode->getChildByTag(kZelvakBaseTag);
    return base ? base->getChildByTag(kZelvakSpriteTag) : nullptr;
}

void GetZelvakLayer::runActionShowZelvak() {
    engine::Node* sprite = getZelvakSprite();
    if (!sprite) return;
    // The resting place and scale are read before they are overwritten, as they are the targets of
    // the animation. From a scale of 1 the picture goes 3, 1, 0.97, 1, 0.95, 1 and settles after
    // about 0.53 seconds.
    const engine::Vec2 place = sprite->getPosition();
    const float scale = sprite->getScale();
    sprite->setPosition({place.x, kDropFromY});
    sprite->setScale(kDropScale);
    sprite->setOpacity(0);
    sprite->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::MoveTo::create(kShowSeconds, place),
                               engine::ScaleTo::create(kShowSeconds, scale),
                               engine::FadeIn::create(kShowSeconds)}),
        engine::ScaleTo::create(kSettleStep, scale * 0.97f),
        engine::ScaleTo::create(kSettleStep, scale),
        engine::ScaleTo::create(kSettleStep, scale * 0.95f),
        engine::ScaleTo::create(kSettleStep, scale),
    }));
}

void GetZelvakLayer::runActionShowRareString() {
    const int tag = bannerTagForRarity(mRarity);
    if (tag < 0) return;
    namespace SE = ResourcesPath::SE;
    Keltra::SoundManager::getInstance()->playSE(tag == kBannerTopTag ? SE::EvolutionSuccessRare
                                                                     : SE::EvolutionSuccessNormal);
    engine::Node* shown = mLayoutNode->getChildByTag(tag);
    const float scale = shown->getScale();
    shown->setVisible(true);
    shown->setScale(kBannerStartScale);
    shown->runAction(engine::EaseBounceOut(engine::ScaleTo::create(kShowSeconds, scale)));
    // The pieces were made with zero opacity one by one, so each needs its own fade; showing the
    // layer alone would reveal nothing.
    for (engine::Node* piece : shown->getChildren())
        piece->runAction(engine::FadeIn::create(kShowSeconds));
}

// Taps are allowed before the push, so the card can still be ended when the status screen does not
// open.
void GetZelvakLayer::allowTaps() {
    mTapAllowed = true;
    // Refused (guard closed, status unavailable): the card simply waits for a tap.
    mAwaitingStatus = Keltra::TransitionSupport::pushScene<Status::StatusScene, engine::TransitionFade>(
        kStatusFadeSeconds, mUserZelvakId, static_cast<int>(Status::UserZelvak), 1);
}

void GetZelvakLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // This also runs when the card's own scene first finishes entering. The flag tells the return
    // from the status screen apart, and clearing it stops a later entry from scheduling finish
    // again.
    if (!mAwaitingStatus) return;
    mAwaitingStatus = false;
    scheduleOnce([this](float) { finish(); }, kReturnDelay, "statusClosed");
}

// A tap and the scheduled return can both arrive, so the first one wins. The flags are set before
// the listener is called, and the call comes last, so nothing here touches the layer after it.
void GetZelvakLayer::finish() {
    if (mFinished) return;
    mFinished = true;
    mTapAllowed = false;
    if (mListener) mListener->onGetZelvakAnimationFinished();
}

}  // namespace Fenwaro::Scenes::Gacha
