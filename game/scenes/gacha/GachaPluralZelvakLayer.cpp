/*
 * Plays the drawn creatures as one long action sequence on a content layer. Pausing that layer
 * freezes the remaining turns where they are, while the black cover, a sibling node, keeps running
 * its own actions. Control goes from onEnter to the rise, then to the turning sequence, and for a
 * new species through the cover to the pushed status scene. onEnterTransitionDidFinish takes the
 * grid up again on return, and the listener is told when the sequence ends.
 */
#include "game/scenes/gacha/GachaPluralZelvakLayer.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Transition.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/OfudaToZelvakIconLayer.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/gacha/GetZelvakLayer.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Gacha {

namespace {
constexpr engine::Size kDesign{720, 1280};
}  // namespace

GachaPluralZelvakLayer::~GachaPluralZelvakLayer() = default;

GachaPluralZelvakLayer* GachaPluralZelvakLayer::create(const std::vector<int>& results,
                                                       const std::vector<int>& discoveries,
                                                       GachaPluralZelvakLayerListener* listener) {
    return engine::createWithInit<GachaPluralZelvakLayer>(
        [&](GachaPluralZelvakLayer& layer) { return layer.initWithResults(results, discoveries, listener); });
}

// Index 0 sits at (110, 640); index 7 is column 2 of row 1, at (360, 515).
engine::Vec2 GachaPluralZelvakLayer::iconPosition(int index) {
    return {110.0f + 125.0f * static_cast<float>(index % 5), 640.0f - 125.0f * static_cast<float>(index / 5)};
}

bool GachaPluralZelvakLayer::initWithResults(const std::vector<int>& results,
                                             const std::vector<int>& discoveries,
                                             GachaPluralZelvakLayerListener* listener) {
    if (!engine::Layer::init()) return false;
    setContentSize(kDesign);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    mResults = results;
    mDiscoveries = discoveries;
    mListener = listener;

    engine::Layer* content = engine::Layer::create();
    engine::LayerColor* black = engine::LayerColor::create({0, 0, 0, 0}, kDesign.width, kDesign.height);
    if (!content || !black) return false;
    black->setOpacity(0);
    addChild(content, 0, kContentTag);
    // Z-order 1 keeps the cover above the content and above the card, which is added later at 0,
    // so fading the cover out reveals the card.
    addChild(black, 1, kBlackTag);

    for (int userZelvakId : mResults) {
        OfudaToZelvakIconLayer* icon = OfudaToZelvakIconLayer::create(userZelvakId, isNew(userZelvakId));
        // A creature unknown here gets no icon; the rest of the grid closes up.
        if (!icon) {
            engine::log(engine::LogLevel::Warning,
                        "gacha: no icon for owned creature " + std::to_string(userZelvakId) + "; left out");
            continue;
        }
        // The count of icons made so far is the grid index. Each icon starts 30 below its place:
        // the first at y 610, to rise to 640.
        const engine::Vec2 place = iconPosition(static_cast<int>(mIcons.size()));
        icon->setPosition({place.x, place.y - kRiseFrom});
        Keltra::setOpacityRecursive(icon, 0);
        content->addChild(icon);
        mIcons.emplace_back(icon);
        // Kept in step with mIcons: entry i is the owned id of icon i, which mResults[i] is not
        // once an id has been skipped.
        mIconResults.push_back(userZelvakId);
    }
    return true;
}

// Turns the owned id into its species id, since mDiscoveries holds species. Two drawn creatures of
// one new species both count as new; an unknown owned id does not.
bool GachaPluralZelvakLayer::isNew(int userZelvakId) const {
    const Data::UserZelvakInfo* owned =
        Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(userZelvakId);
    return owned && std::find(mDiscoveries.begin(), mDiscoveries.end(), owned->getId()) != mDiscoveries.end();
}

void GachaPluralZelvakLayer::onEnter() {
    engine::Layer::onEnter();
    // Coming back from the status screen enters the layer again; without this check the icons
    // would rise and turn a second time.
    if (mShown) return;
    mShown = true;
    runActionShowIcon();
    // Ten icons give 0.3 s. The last of them settles at 0.27 + 0.2 = 0.47 s, well before the first
    // turn at 1.0 s, because the turning sequence opens with a delay.
    scheduleOnce([this](float) { runActionChangeIcon(); }, kIconStagger * static_cast<float>(mIcons.size()),
                 "changeIcon");
}

void GachaPluralZelvakLayer::runActionShowIcon() {
    for (std::size_t i = 0; i < mIcons.size(); ++i) {
        OfudaToZelvakIconLayer* icon = mIcons[i].get();
        icon->runAction(engine::Sequence::create({
            engine::DelayTime::create(kIconStagger * static_cast<float>(i)),
            engine::CallFunc::create([icon] {
                Keltra::runFadeInWithChildren(icon->getOfudaIcon(), kRiseSeconds);
                if (engine::Sprite* mark = icon->getNewSprite())
                    mark->runAction(engine::FadeIn::create(kRiseSeconds));
            }),
            engine::MoveTo::create(kRiseSeconds, iconPosition(static_cast<int>(i))),
        }));
    }
}

void GachaPluralZelvakLayer::runActionChangeIcon() {
    mIsChanged = true;
    // Ten icons take 0.7 + 10 x 0.7 + 0.7 = 8.4 s when nothing stops them. An empty grid still
    // runs the two outer delays and reports after 1.4 s.
    std::vector<engine::Action*> steps{engine::DelayTime::create(kChangeSeconds)};
    for (std::size_t i = 0; i < mIcons.size(); ++i) {
        OfudaToZelvakIconLayer* icon = mIcons[i].get();
        const int userZelvakId = mIconResults[i];
        const bool isNewSpecies = icon->getNewSprite() != nullptr;
        steps.push_back(engine::CallFunc::create([this, icon, userZelvakId, isNewSpecies] {
            icon->changeToZelvak(kChangeSeconds);
            if (isNewSpecies) runActionShowBlackCover(userZelvakId);
        }));
        steps.push_back(engine::DelayTime::create(kChangeSeconds));
    }
    steps.push_back(engine::DelayTime::create(kChangeSeconds));
    steps.push_back(engine::CallFunc::create([this] {
        if (mListener) mListener->onGachaPluralZelvakAnimationFinished();
    }));
    getContentLayer()->runAction(engine::Sequence::create(steps));
}

// The cover is black after 0.5 s, less than the 0.7 s between two turns, so the content is paused
// before the next icon can turn. The status screen is due 0.5 + 0.5 + 1.6 = 2.6 s after the turn.
void GachaPluralZelvakLayer::runActionShowBlackCover(int userZelvakId) {
    engine::Node* black = getBlackLayer();
    black->runAction(engine::Sequence::create({
        engine::FadeTo::create(kCoverSeconds, 255),
        engine::CallFunc::create([this, userZelvakId] {
            engine::Node* content = getContentLayer();
            content->setVisible(false);
            Keltra::pauseRecursively(content);
            if (GetZelvakLayer* card = GetZelvakLayer::create(userZelvakId, false, nullptr)) {
                card->setPosition({kDesign.width / 2, kDesign.height / 2});
                addChild(card, 0, kCardTag);
            }
        }),
        engine::FadeTo::create(kCoverSeconds, 0),
        engine::DelayTime::create(kStatusDelay),
        engine::CallFunc::create([this, userZelvakId] { pushStatus(userZelvakId); }),
    }));
}

void GachaPluralZelvakLayer::pushStatus(int userZelvakId) {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    mAwaitingStatus = Keltra::TransitionSupport::pushScene<Status::StatusScene, engine::TransitionFade>(
        kStatusFadeSeconds, userZelvakId, static_cast<int>(Status::UserZelvak), 1);
    // Refused: the grid must not stay paused behind the card for ever.
    if (!mAwaitingStatus) resumeGrid();
}

void GachaPluralZelvakLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // This also runs when the layer is first shown; the flag set by a successful push tells a
    // return from the status screen apart.
    if (!mAwaitingStatus || !mIsChanged) return;
    mAwaitingStatus = false;
    resumeGrid();
}

void GachaPluralZelvakLayer::resumeGrid() {
    removeChildByTag(kCardTag);
    engine::Node* content = getContentLayer();
    content->setVisible(true);
    Keltra::resumeRecursively(content);
}

}  // namespace Fenwaro::Scenes::Gacha
