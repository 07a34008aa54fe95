/*
 * Plays the result of a fusion that user data already holds, starting from the experience and
 * skill level of before it. Setup fills the labels and gauge with the old state and works out the
 * levels to climb. When the layout's timeline ends, a chain of actions fills the gauge once per
 * level gained, then runs to the final experience and opens the status panel. A skip jumps
 * straight to that end state. Two flags keep the count and the panel from starting twice, and a
 * third lets a touch leave for the menu once the panel is open.
 */
#include "game/scenes/reinforce/ReinforceScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/TextureAtlases.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/Gauge.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/evolution/MaterialZelvakManager.h"
#include "game/scenes/evolution/MenuReturn.h"
#include "game/scenes/evolution/ZelvakLayerFactory.h"
#include "game/scenes/particles/GachaParticles.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Reinforce {

namespace {

constexpr const char* kToNextLevel = "次のレベルまであと";
constexpr const char* kLevelMax = "レベル最大";
constexpr float kFlashGrowSeconds = 0.1f;
constexpr float kFlashFadeSeconds = 0.4f;
constexpr float kLabelOutline = 3;

// format must take exactly one int; text beyond 31 characters is cut off.
std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const Data::Local::LevelDataManager& levels() {
    return *Data::Local::LevelDataManager::getInstance();
}

}  // namespace

// expBefore and skillLevelBefore must be read before the fusion is stored, since initSceneWithArgs
// takes the result from user data.
engine::Scene* ReinforceScene::createScene(int baseUserZelvakId, const std::vector<int>& materialZelvakIds,
                                           bool greatSuccess, int expBefore, int skillLevelBefore) {
    return CreateFuncWithLayoutTemplate::createScene<ReinforceScene, ReinforceSceneLoader>(
        baseUserZelvakId, materialZelvakIds, greatSuccess, expBefore, skillLevelBefore);
}

// A path is a chain of child tags: "6/4" is the child tagged 4 of the child tagged 6. Callers
// check for null.
engine::Node* ReinforceScene::nodeAt(const std::string& path) const {
    return Keltra::getNodeByTagPath(this, path);
}

// A missing node, or one that is not a label, is passed over silently, so a wrong path shows up as
// unchanged text and not as an error.
void ReinforceScene::setText(const std::string& path, const std::string& text) const {
    if (auto* label = dynamic_cast<engine::Label*>(nodeAt(path))) label->setString(text);
}

// Depends on mBaseZelvakId, so it can be used only after initSceneWithArgs has stored that id.
const Data::ZelvakBaseInfo* ReinforceScene::master() const {
    return Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(mBaseZelvakId);
}

bool ReinforceScene::initSceneWithArgs(int baseUserZelvakId, const std::vector<int>& materialZelvakIds,
                                       bool greatSuccess, int expBefore, int skillLevelBefore) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
        ResourcesPath::TextureAtlas::CommonAnimation);
    initLabelSetting();
    // As delegate, the scene gets completedAnimationSequenceNamed when a timeline ends, which is
    // what starts the count.
    if (engine::layout::AnimationManager* animations = getAnimationManager()) animations->setDelegate(this);

    const Data::UserZelvakInfo* base =
        Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(baseUserZelvakId);
    if (!base) {
        engine::log(engine::LogLevel::Error,
                    "reinforce scene: no owned creature " + std::to_string(baseUserZelvakId));
        return false;
    }
    mBaseUserZelvakId = baseUserZelvakId;
    mBaseZelvakId = base->getId();
    mFinalExp = base->getExp();
    mFinalLevel = base->getLevel();
    const Data::ZelvakBaseInfo* zelvak = master();
    // The old level is derived from the old experience, so the caller does not pass it.
    const int levelBefore = levels().getLevel(zelvak, expBefore);
    setLevel(levelBefore);
    mDisplayedLevel = levelBefore;
    mDisplayedExp = expBefore;

    setText("6/4", formatInt("%d", skillLevelBefore));

    // A row above the creature's own maximum level counts as no next level, even if the table has
    // one.
    const Data::ZelvakLevelInfo* next = levels().getZelvakLevelInfo(zelvak, levelBefore + 1);
    if (!next || next->getLevel() > zelvak->getMaxLv()) {
        setRemainEXPMax();
    } else {
        setText("5/3", kToNextLevel);
        // Experience in the table is a running total: with the next level at 500 and 420 owned, 80
        // remain.
        setRemainEXP(next->getExp() - expBefore);
    }

    // Holds the levels gained: from 3 to 6 gives 4, 5, 6, and no gain leaves it empty.
    // runActionLevelUp reads only its last entry to know when to stop.
    mLevelUpQueue.clear();
    for (int level = levelBefore + 1; level <= mFinalLevel; ++level)
        mLevelUpQueue.push_back(level);

    engine::Node* gaugeHolder = nodeAt("5/5/1");
    if (!gaugeHolder) {
        engine::log(engine::LogLevel::Error, "reinforce scene: the layout has no gauge holder 5/5/1");
        return false;
    }
    // The gauge takes its width from the layout's holder, so the holder must be found first.
    mGauge = createGauge("gauge_growup", gaugeHolder->getContentSize().width, kGaugeMaximum);
    if (!mGauge) return false;
    mGauge->setValue(kGaugeMaximum * levels().getCurrentZelvakEXPRatio(zelvak, expBefore));
    gaugeHolder->addChild(mGauge.get());
    if (engine::Node* counting = nodeAt("5/6")) counting->setVisible(false);

    // Stats at the old level, shown as the starting values. The gains below are the owned
    // creature's current stats minus these: 120 before and 150 now show +30.
    const int hp = zelvak->getCurStatus(zelvak->getHpMin(), zelvak->getHpMax(), levelBefore);
    const int attack = zelvak->getCurStatus(zelvak->getAttackMin(), zelvak->getAttackMax(), levelBefore);
    const int recovery =
        zelvak->getCurStatus(zelvak->getRecoveryMin(), zelvak->getRecoveryMax(), levelBefore);
    setText("6/1", formatInt("%d", hp));
    setText("6/2", formatInt("%d", attack));
    setText("6/3", formatInt("%d", recovery));
    setText("6/5", formatInt("+%d", base->getCurHp() - hp));
    setText("6/6", formatInt("+%d", base->getCurAttack() - attack));
    setText("6/7", formatInt("+%d", base->getCurRecovery() - recovery));
    setText("6/8", formatInt("+%d", base->getSkillLv() - skillLevelBefore));

    // Kept for the third success cue, which sounds only on a great success.
    mIsGreatSuccess = greatSuccess;
    if (engine::Node* stage = getChildByTag(kSuccessTag)) stage->setVisible(!greatSuccess);
    if (engine::Node* stage = getChildByTag(kGreatSuccessTag)) stage->setVisible(greatSuccess);

    if (!Evolution::MaterialZelvakManager::setMaterials(getChildByTag(kMaterialHolderTag), materialZelvakIds))
        return false;

    engine::Node* holder = getChildByTag(kZelvakHolderTag);
    engine::Sprite* picture = createZelvakSprite(mBaseZelvakId);
    engine::Layer* glow = Evolution::ZelvakLayerFactory::create(mBaseZelvakId);
    if (!holder || !picture || !glow) {
        engine::log(engine::LogLevel::Error,
                    "reinforce scene: no picture of creature " + std::to_string(mBaseZelvakId));
        return false;
    }
    picture->setPosition({engine::Director::getInstance()->getVisibleSize().width / 2, kFloorY});
    // Anchored at the middle of its lower edge, so pictures of different heights all stand on
    // kFloorY.
    picture->setAnchorPoint({0.5f, 0});
    picture->setTag(kZelvakSpriteTag);
    holder->addChild(picture);
    holder->addChild(glow);

    // Only created here; onEnter registers it. A touch does nothing until runActionShowStatus has
    // set mIsReady.
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(true);
    // Never claimed, so the skip control still gets every touch.
    mTouchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        if (mIsReady) transitionToMenuScene(engine::ValueMap{{kReinforceValueKey, mBaseUserZelvakId}});
        return false;
    };
    return true;
}

// Asked before the layout's controls (the skip covers the screen and claims its touches), and only while
// the scene is in view.
void ReinforceScene::onEnter() {
    Keltra::BaseScene::onEnter();
    // The check keeps a second onEnter from registering the same listener twice.
    if (mTouchListener && !mTouchListener->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            mTouchListener.get(), -1);
}

// The listener itself is kept, so a later onEnter can register it again.
void ReinforceScene::onExit() {
    if (mTouchListener && mTouchListener->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mTouchListener.get());
    Keltra::BaseScene::onExit();
}

void ReinforceScene::initLabelSetting() {
    for (const char* path : {"5/1", "5/2", "5/3", "5/4"})
        if (auto* label = dynamic_cast<engine::Label*>(nodeAt(path))) {
            label->enableOutline({0, 0, 0, 255}, kLabelOutline);
            label->setTextColor({255, 255, 255, 255});
        }
}

// The name must match the one stored in the layout; any other gets no handler.
ReinforceScene::ControlHandler ReinforceScene::onResolveControlSelector(const std::string& name) {
    if (name != "onTapSkip") return nullptr;
    return [this](engine::Ref* sender, engine::ControlEvent event) { onTapSkip(sender, event); };
}

// Ties the cues named in the layout's timeline to methods here. A cue renamed in the layout would
// get no handler, and its sound or flash would be missing.
ReinforceScene::CallFuncHandler ReinforceScene::onResolveCallFuncSelector(const std::string& name) {
    if (name == "onBeganFlash") return [this](engine::Node* sender) { onAnimCallback_onBeganFlash(sender); };
    if (name == "onGatherMaterialToBase")
        return [this](engine::Node* sender) { onAnimCallback_onGatherMaterialToBase(sender); };
    if (name == "onShowSuccessOne")
        return [this](engine::Node* sender) { onAnimCallback_onShowSuccessOne(sender); };
    if (name == "onShowSuccessTwo")
        return [this](engine::Node* sender) { onAnimCallback_onShowSuccessTwo(sender); };
    if (name == "onShowSuccessThree")
        return [this](engine::Node* sender) { onAnimCallback_onShowSuccessThree(sender); };
    return nullptr;
}

void ReinforceScene::onAnimCallback_onGatherMaterialToBase(engine::Node*) {
    playSE(ResourcesPath::SE::Fusion);
}

void ReinforceScene::onAnimCallback_onBeganFlash(engine::Node*) {
    engine::Node* effects = getChildByTag(kEffectHolderTag);
    const engine::Node* picture =
        nodeAt(std::to_string(kZelvakHolderTag) + "/" + std::to_string(kZelvakSpriteTag));
    auto* flash = Particles::Gacha::Flash::create();
    if (effects && flash) {
        // The picture stands on kFloorY, so half its height above that is its middle. Without a
        // picture the flash appears at floor level.
        const float height = picture ? picture->getContentSize().height : 0;
        flash->setTag(kFlashTag);
        flash->setScale(0);
        flash->setPosition(
            {engine::Director::getInstance()->getVisibleSize().width / 2, kFloorY + height / 2});
        effects->addChild(flash);
        // Grows from nothing in 0.1 seconds, then fades and shrinks together for 0.4.
        flash->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kFlashGrowSeconds, 1),
             engine::Spawn::create({engine::FadeOut::create(kFlashFadeSeconds),
                                    engine::ScaleTo::create(kFlashFadeSeconds, 0)})}));
    }
    playSE(ResourcesPath::SE::FusionFlash);
}

void ReinforceScene::onAnimCallback_onShowSuccessOne(engine::Node*) {
    playSE(ResourcesPath::SE::LevelUpGreatSuccess);
}

void ReinforceScene::onAnimCallback_onShowSuccessTwo(engine::Node*) {
    playSE(ResourcesPath::SE::LevelUpGreatSuccess);
}

void ReinforceScene::onAnimCallback_onShowSuccessThree(engine::Node*) {
    if (mIsGreatSuccess) playSE(ResourcesPath::SE::LevelUpGreatSuccess);
}

void ReinforceScene::completedAnimationSequenceNamed(const std::string&) {
    // One count per scene: a timeline that ends after a skip, or a second sequence, starts nothing.
    if (mIsCounting) return;
    mIsCounting = true;
    if (engine::Node* stage = getChildByTag(kSuccessTag)) stage->setVisible(false);
    if (engine::Node* stage = getChildByTag(kGreatSuccessTag)) stage->setVisible(false);
    if (engine::Node* counting = nodeAt("5/6")) counting->setVisible(true);
    runActionLevelUp();
}

// Runs one stretch of the count: to a full gauge while levels remain, else to the final
// experience. From level 3 to 6 it runs four times, three full stretches and a last one. b and d
// are the remaining experience at the start and end, x the gauge distance and n the number of
// steps.
void ReinforceScene::runActionLevelUp() {
    const Data::ZelvakBaseInfo* zelvak = master();
    const bool more = !mLevelUpQueue.empty() && mLevelUpQueue.back() != mDisplayedLevel;
    const int b = levels().getCurrentZelvakRemainEXP(zelvak, mDisplayedExp);
    const float c =
        more ? kGaugeMaximum : kGaugeMaximum * levels().getCurrentZelvakEXPRatio(zelvak, mFinalExp);
    const int d = more ? 0 : levels().getCurrentZelvakRemainEXP(zelvak, mFinalExp);
    const float x = c - mGauge->getValue();
    const int n = static_cast<int>(x * 0.5f);

    std::vector<engine::Action*> steps;
    // Also keeps n = 0 away from the division below: x = 1.5 gives n = 0.
    if (n <= 0) {
        // Nothing left to count (or a gauge already past its target): one step that lands on the end.
        steps.push_back(engine::CallFunc::create([this, d, x] {
            if (x > 0) mGauge->setValue(mGauge->getValue() + kGaugeStep);
            setRemainEXP(d);
        }));
        steps.push_back(engine::DelayTime::create(kStepSeconds));
    } else {
        for (int i = 0; i <= n; ++i) {
            // Goes evenly from b at i = 0 to exactly d at i = n: from 300 to 0 in 50 steps, step
            // 25 shows 150. The product is taken in 64 bits so that large experience values do not
            // overflow.
            const int remain = static_cast<int>(b - static_cast<long long>(b - d) * i / n);
            steps.push_back(engine::CallFunc::create([this, remain] {
                mGauge->setValue(mGauge->getValue() + kGaugeStep);
                setRemainEXP(remain);
            }));
            steps.push_back(engine::DelayTime::create(kStepSeconds));
        }
    }
    // Runs after the last step, so the level number changes only once the gauge has finished its
    // stretch.
    steps.push_back(engine::CallFunc::create([this, more] {
        const Data::ZelvakBaseInfo* info = master();
        if (more) {
            ++mDisplayedLevel;
            setLevel(mDisplayedLevel);
            setRemainEXP(info, mDisplayedLevel);
            // The next stretch starts from an empty gauge, but at the maximum level it stays full.
            if (mDisplayedLevel < info->getMaxLv()) mGauge->setValue(0);
            const Data::ZelvakLevelInfo* row = levels().getZelvakLevelInfo(info, mDisplayedLevel);
            // The next stretch counts from the threshold of the level just reached, not from the
            // experience before the fusion.
            mDisplayedExp = row ? row->getExp() : -1;
            runActionLevelUp();
            return;
        }
        // Below the maximum level the closing number comes from the owned creature, replacing the
        // last counted one.
        if (mDisplayedLevel < info->getMaxLv()) {
            const auto* base =
                Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(mBaseUserZelvakId);
            setRemainEXP(
                base ? levels().getRequiredEXPToNextLevel(base, base->getLevel(), base->getExp(), false) : 0);
        } else {
            setRemainEXPMax();
        }
        runActionShowStatus();
    }));
    // The whole stretch is a single action on the scene, which lets onTapSkip cut it off at any
    // step.
    runAction(engine::Sequence::create(steps));
}

// Negative values show as 0, and short numbers are padded to five places so the digits stay
// aligned.
void ReinforceScene::setRemainEXP(int remain) {
    setText("5/4", formatInt("%5d", std::max(remain, 0)));
}

// Shows the full distance from this level to the next: rows at 500 and 800 give 300. If either row
// is missing, the level counts as the maximum.
void ReinforceScene::setRemainEXP(const Data::ZelvakBaseInfo* zelvak, int level) {
    const Data::ZelvakLevelInfo* row = levels().getZelvakLevelInfo(zelvak, level);
    const Data::ZelvakLevelInfo* next = levels().getZelvakLevelInfo(zelvak, level + 1);
    if (!row || !next) {
        setRemainEXPMax();
        return;
    }
    setText("5/3", kToNextLevel);
    setRemainEXP(next->getExp() - row->getExp());
}

void ReinforceScene::setRemainEXPMax() {
    setText("5/3", kLevelMax);
    setText("5/4", "");
}

void ReinforceScene::setLevel(int level) {
    setText("5/2", formatInt("Lv%2d", level));
}

// Both the count and the skip end here; the flag lets the panel open once and makes later skips do
// nothing.
void ReinforceScene::runActionShowStatus() {
    if (mIsStatusShown) return;
    mIsStatusShown = true;
    if (engine::Node* counting = nodeAt("5/6")) counting->setVisible(false);
    engine::Node* panel = getChildByTag(kStatusPanelTag);
    // Without a panel the scene is ready at once, so the player can still leave.
    if (!panel) {
        mIsReady = true;
        return;
    }
    // Set to zero before it becomes visible, so the panel does not appear at full size first.
    panel->setScale(0);
    panel->setVisible(true);
    panel->runAction(engine::Sequence::create({engine::ScaleTo::create(kStatusGrowSeconds, 1),
                                               engine::CallFunc::create([this] { mIsReady = true; })}));
}

void ReinforceScene::onTapSkip(engine::Ref*, engine::ControlEvent) {
    if (mIsStatusShown) return;
    // This clears the whole action manager, not just this scene's actions, so it must come before
    // runActionShowStatus, whose grow action would otherwise be removed and mIsReady would stay
    // unset.
    engine::Director::getInstance()->getActionManager()->removeAllActions();
    // The timeline runs on the scheduler, not as an action: stop it too, and let no later end of it count.
    if (engine::layout::AnimationManager* animations = getAnimationManager()) animations->stopAnimations();
    mIsCounting = true;
    mLevelUpQueue.clear();

    const Data::ZelvakBaseInfo* zelvak = master();
    // Sets the values the count would have ended on, so the labels and gauge match a count that
    // was watched to its end.
    mDisplayedLevel = mFinalLevel;
    mDisplayedExp = mFinalExp;
    setLevel(mFinalLevel);
    if (mFinalLevel < zelvak->getMaxLv()) {
        const auto* base = Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(mBaseUserZelvakId);
        setRemainEXP(base ? levels().getRequiredEXPToNextLevel(base, base->getLevel(), base->getExp(), false)
                          : 0);
        mGauge->setValue(kGaugeMaximum * levels().getCurrentZelvakEXPRatio(zelvak, mFinalExp));
    } else {
        setRemainEXPMax();
        mGauge->setValue(kGaugeMaximum);
    }
    runActionShowStatus();
}

// values carries the owned creature's id under kReinforceValueKey, so the menu can tell which
// creature was strengthened.
void ReinforceScene::transitionToMenuScene(const engine::ValueMap& values) {
    Keltra::TransitionSupport::replaceScene<Evolution::MenuReturn>(kMenuEntrance, values);
}

}  // namespace Fenwaro::Scenes::Reinforce
