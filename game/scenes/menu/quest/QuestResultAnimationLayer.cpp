/*
 * Builds the quest result screen and plays its show as a chain of timed actions. Creation lays out
 * the panels and records the user's level, money and experience; `startAction` later shows the
 * gains as differences from those values. From there each stage hands over to the next: the gauge
 * fills, a level-up panel sends it round again for each level reached, then come the first-clear
 * panel and the talismans. The listener hears of the stages as they happen, and taps count only
 * after the last one. Parts are found by tag, so the layout and the methods must agree on the
 * tags.
 */
#include "game/scenes/menu/quest/QuestResultAnimationLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/Gauge.h"
#include "game/scenes/common/OfudaToZelvakIconLayer.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/quest/QuestResultAnimationLayerListener.h"
#include "game/scenes/menu/quest/QuestStandIns.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Menu {

using Layer = QuestResultAnimationLayer;

namespace QuestResultAnimationLayerUI {

namespace {

// Labels go in at order 2, over pictures at order 1. The anchor decides which way a text grows:
// with {1, 0.5} an amount ends at its x and grows to the left, with {0, 0.5} a caption starts
// there. Tag 0 is for captions that no method looks up again.
engine::Label* text(engine::Node* parent, const std::string& s, float size, engine::Vec2 at, int tag,
                    engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Label* label = FriendPageFlow::createLabel(s, size, false);
    label->enableShadow({0, 0, 0, 255}, {1, -2});
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 2, tag);
    return label;
}

// The returned plate is the parent of a panel's content, so positions inside it are local: x 340
// is the middle of a plate 680 wide.
engine::Node* plate(engine::Node* parent, const char* frame, engine::Size size, engine::Vec2 at, int tag) {
    auto* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    sprite->setPreferredSize(size);
    sprite->setPosition(at);
    parent->addChild(sprite, 1, tag);
    return sprite;
}

void picture(engine::Node* parent, const std::string& frame, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    parent->addChild(sprite, 1);
}

}  // namespace

// Names and amounts start as empty labels that the layer fills through their tags. Panel tags are
// unique under the root, while tags inside a panel may repeat elsewhere, as each label is looked
// up within its own panel.
engine::Node* createLayoutNode() {
    registerQuestPageStandIns();
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});
    root->addChild(engine::LayerColor::create({0, 0, 0, 160}, 720, 1280), 0, Layer::kBlackBgTag);

    engine::Node* names =
        plate(root, "pane_quest_clear_001.png", {680, 120}, {360, 1010}, Layer::kNameBaseTag);
    text(names, "", 26, {340, 86}, Layer::kDungeonNameTag);
    text(names, "", 32, {340, 38}, Layer::kStageNameTag);

    engine::Node* result =
        plate(root, "pane_quest_clear_002.png", {680, 250}, {360, 810}, Layer::kResultBaseTag);
    text(result, "獲得金額", 26, {40, 210}, 0, {0, 0.5f});
    text(result, "", 30, {640, 210}, Layer::kMoneyTag, {1, 0.5f});
    // The coin gets no position yet: its place depends on the width of the amount, which
    // `startAction` sets.
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("icon_small_002.png");
    coin->setAnchorPoint({1, 0.5f});
    result->addChild(coin, 2, Layer::kMoneyIconTag);
    text(result, "獲得経験値", 26, {40, 150}, 0, {0, 0.5f});
    text(result, "", 30, {640, 150}, Layer::kExpTag, {1, 0.5f});
    // The gauge is later created with this node's content width. The dark strip behind it repeats
    // the 600 as a literal, so the two must change together.
    auto* gaugeBase = engine::Node::create();
    gaugeBase->setContentSize({600, 30});
    gaugeBase->setPosition(40, 70);
    // The empty part of the gauge.
    gaugeBase->addChild(engine::LayerColor::create({10, 12, 24, 230}, 600, 24), -1);
    result->addChild(gaugeBase, 2, Layer::kGaugeBaseTag);
    text(result, "あと", 22, {470, 30}, 0, {0, 0.5f});
    text(result, "", 24, {640, 30}, Layer::kRemainTag, {1, 0.5f});

    engine::Node* creatures =
        plate(root, "pane_common_009.png", {680, 340}, {360, 480}, Layer::kZelvakBaseTag);
    text(creatures, "入手したゼルバク", 26, {340, 310}, 0);

    engine::Node* levelUp =
        plate(root, "pane_common_009.png", {640, 380}, {360, 640}, Layer::kLevelUpPanelTag);
    // Six pictures 90 apart run from x 95 to 545, centred on the panel's middle at 320; the frame
    // numbers start at 01.
    for (int i = 0; i < 6; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "item_lvup_%02d.png", i + 1);
        picture(levelUp, frame, {95 + 90.0f * static_cast<float>(i), 300});
    }
    text(levelUp, "体力が全回復しました！", 28, {320, 200}, 0);
    text(levelUp, "", 26, {320, 130}, Layer::kCostTag);
    text(levelUp, "", 26, {320, 70}, Layer::kStaminaTag);

    engine::Node* firstClear =
        plate(root, "pane_common_009.png", {640, 340}, {360, 640}, Layer::kFirstClearPanelTag);
    for (int i = 0; i < 4; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "item_clear_%02d.png", i + 1);
        picture(firstClear, frame, {140 + 120.0f * static_cast<float>(i), 250});
    }
    text(firstClear, "クエストを初攻略したので、\nゼルバク石を1個プレゼントします", 26, {320, 110}, 0);

    // An empty node the size of the screen, at order 10 above the panels. The touch listener takes
    // its priority from it.
    auto* whole = engine::Node::create();
    whole->setContentSize({720, 1280});
    root->addChild(whole, 10, Layer::kWholeButtonTag);
    return root;
}

}  // namespace QuestResultAnimationLayerUI

namespace {

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

// Reads the user data at the time of the call: before the result it gives the gauge's starting
// point, afterwards the point where the gauge has to stop.
float currentRatio() {
    return Data::Local::LevelDataManager::getInstance()->getCurrentEXPRatio(user().getLevel(),
                                                                            user().getExp());
}

engine::Action* call(std::function<void()> f) {
    return engine::CallFunc::create(std::move(f));
}

}  // namespace

QuestResultAnimationLayer* QuestResultAnimationLayer::create(QuestResultAnimationLayerListener* listener,
                                                             bool cleared) {
    return engine::createWithInit<QuestResultAnimationLayer>(
        [&](QuestResultAnimationLayer& l) { return l.initWithListener(listener, cleared); });
}

// Must run while the user data still holds the values from before the result, since the three
// copies taken here are the baseline for the gains and for the levels to show. The creature,
// level-up and first-clear panels stay hidden until their stage; for a quest that was not cleared
// the names and the result are hidden too, until `startAction` shows them.
bool QuestResultAnimationLayer::initWithListener(QuestResultAnimationLayerListener* listener, bool cleared) {
    // Inside the member functions `Layer` is the engine's base class, found through inheritance,
    // and not the alias declared above for the layout code.
    if (!Layer::init()) return false;
    mListener = listener;
    mCleared = cleared;
    mLevel = user().getLevel();
    mMoney = user().getMoney();
    mExp = user().getExp();
    mLayout = QuestResultAnimationLayerUI::createLayoutNode();
    addChild(mLayout);
    getZelvakBase()->setVisible(false);
    getLevelUpPanel()->setVisible(false);
    getFirstClearPanel()->setVisible(false);

    const auto* quest = Data::Server::QuestDataManager::getInstance();
    const Data::DungeonInfo* dungeon = Data::Helper::getDungeonInfo(quest->getDungeonId());
    // An unknown dungeon leaves the stage unknown as well, and both names then show as empty text.
    const Data::StageInfo* stage = dungeon ? dungeon->getStageInfo(quest->getStageId()) : nullptr;
    static_cast<engine::Label*>(getNameBase()->getChildByTag(kDungeonNameTag))
        ->setString(dungeon ? dungeon->getName() : "");
    static_cast<engine::Label*>(getNameBase()->getChildByTag(kStageNameTag))
        ->setString(stage ? stage->getName() : "");

    engine::Node* gaugeBase = getResultBase()->getChildByTag(kGaugeBaseTag);
    // The gauge runs from 0 to 100, so a ratio of 0.42 becomes 42. If none could be made, `mGauge`
    // stays null and the filling is skipped later.
    mGauge = createGauge("gauge_003", gaugeBase->getContentSize().width, kGaugeMaximum);
    if (mGauge) {
        mGauge->setValue(currentRatio() * kGaugeMaximum);
        gaugeBase->addChild(mGauge);
    }
    if (!cleared) {
        getNameBase()->setVisible(false);
        getResultBase()->setVisible(false);
    }
    for (int tag : {kMoneyTag, kExpTag, kRemainTag})
        resultLabel(tag)->setString("");
    getResultBase()->getChildByTag(kMoneyIconTag)->setVisible(false);
    return true;
}

// Searches only the direct children of the layout; a label inside a panel needs a second lookup,
// as in `resultLabel`.
engine::Node* QuestResultAnimationLayer::part(int tag) const {
    return mLayout ? mLayout->getChildByTag(tag) : nullptr;
}

// The cast is unchecked, so the tag has to be that of a label, not of the coin or the gauge base.
engine::Label* QuestResultAnimationLayer::resultLabel(int tag) const {
    return static_cast<engine::Label*>(getResultBase()->getChildByTag(tag));
}

// A new listener is made on each entry and dropped on exit, so returning from a pushed scene
// leaves just one registered.
void QuestResultAnimationLayer::onEnter() {
    Layer::onEnter();
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed, so no ended event follows here while the show is
    // still running.
    mTouchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return mTapAllEnabled; };
    mTouchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTapAll(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mTouchListener.get(), getWholeButton());
}

void QuestResultAnimationLayer::onExit() {
    if (mTouchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mTouchListener.get());
    mTouchListener = nullptr;
    Layer::onExit();
}

// The cast drops the fraction and the extra step covers it: from 30 to 45.5 gives 15 + 1 = 16
// steps, fifteen up to 45 and one to 45.5. With a whole distance the last step changes nothing. A
// target well below the value gives a count under one, and then no step runs.
int QuestResultAnimationLayer::gaugeStepCount(float value, float target) {
    return static_cast<int>(target - value) + 1;
}

// The inner maximum keeps a gauge that is already above its target where it is: at 50 with a
// target of 49.5 the result is 50.
float QuestResultAnimationLayer::nextGaugeValue(float value, float target) {
    // The last step lands on the target rather than one past it.
    return std::min(value + 1, std::max(target, value));
}

// From 3 to 5 gives 4 and 5. An unchanged level gives an empty list, which means no level-up
// panel.
std::vector<int> QuestResultAnimationLayer::levelsBetween(int before, int after) {
    std::vector<int> levels;
    for (int level = before + 1; level <= after; ++level)
        levels.push_back(level);
    return levels;
}

// Five to a row, 125 apart, with integer division choosing the row: index 7 is column 2 of the
// second row, at x 2 * 125 + 94 = 344 and y 212 - 125 = 87.
engine::Vec2 QuestResultAnimationLayer::talismanPosition(int index) {
    return {static_cast<float>(index % 5 * 125 + 94), static_cast<float>(212 - index / 5 * 125)};
}

// The result has one flag per id, so its indices match the caller's list. Ids 7, 7, 9 with only 7
// discovered give true, false, false.
std::vector<bool> QuestResultAnimationLayer::newSpeciesFlags(const std::vector<int>& zelvakIds,
                                                             const std::vector<int>& discovered) {
    std::vector<bool> flags;
    for (std::size_t i = 0; i < zelvakIds.size(); ++i) {
        const int id = zelvakIds[i];
        // -1 stands for a creature without user data and never counts as new.
        const bool found =
            id != -1 && std::find(discovered.begin(), discovered.end(), id) != discovered.end();
        const bool earlier = std::find(zelvakIds.begin(), zelvakIds.begin() + static_cast<long>(i), id) !=
                             zelvakIds.begin() + static_cast<long>(i);
        flags.push_back(found && !earlier);
    }
    return flags;
}

// Has to come after the user data has taken in the result, because the gains are the current
// values minus those kept at creation: 1500 now against 1200 then shows 300.
void QuestResultAnimationLayer::startAction(std::vector<int> userZelvakIds,
                                            std::vector<int> discoveredZelvakIds, bool firstClear) {
    getNameBase()->setVisible(true);
    getResultBase()->setVisible(true);
    mUserZelvakIds = std::move(userZelvakIds);
    mDiscoveredZelvakIds = std::move(discoveredZelvakIds);
    mFirstClear = firstClear;
    engine::Label* money = resultLabel(kMoneyTag);
    money->setString(std::to_string(user().getMoney() - mMoney));
    resultLabel(kExpTag)->setString(std::to_string(user().getExp() - mExp));
    engine::Node* coin = getResultBase()->getChildByTag(kMoneyIconTag);
    // Needs the money text to be set first. The amount ends at x 640, so with a width of 120 the
    // coin's right edge lands at 640 - 120 - 10 = 510.
    coin->setPosition(money->getPositionX() - money->getContentSize().width - 10, money->getPositionY());
    coin->setVisible(true);
    mLevelsToShow = levelsBetween(mLevel, user().getLevel());
    runActionGaugeIncrement();
}

// Scales the experience between the user's level and the next by the empty share of the gauge: a
// span of 500 with the gauge at 80 leaves 500 * 20 / 100 = 100. If either level is missing from
// the table, the span and the remainder are 0.
void QuestResultAnimationLayer::setRemaining(float gaugeValue) {
    const auto* levels = Data::Local::LevelDataManager::getInstance();
    const Data::UserLevelInfo* now = levels->getUserLevelInfo(user().getLevel());
    const Data::UserLevelInfo* next = levels->getUserLevelInfo(user().getLevel() + 1);
    const int span = now && next ? next->getExp() - now->getExp() : 0;
    resultLabel(kRemainTag)
        ->setString(std::to_string(
            static_cast<int>(static_cast<float>(span) * (kGaugeMaximum - gaugeValue) / kGaugeMaximum)));
}

// One pass fills the gauge for one level. Going from level 3 to 5, it runs to 100 twice with a
// panel after each, then a third time to the user's actual ratio, once `mLevel` has caught up with
// the last level in the list.
void QuestResultAnimationLayer::runActionGaugeIncrement() {
    // Without a gauge the level-up panels are skipped too, but the later stages still run.
    if (!mGauge) {
        runActionDungeonFirstClear();
        return;
    }
    const bool levelUp = !mLevelsToShow.empty() && mLevelsToShow.back() != mLevel;
    const float target = levelUp ? static_cast<float>(kGaugeMaximum) : currentRatio() * kGaugeMaximum;
    const int n = gaugeStepCount(mGauge->getValue(), target);
    std::vector<engine::Action*> steps;
    for (int i = 0; i < n; ++i) {
        // The number of steps is fixed beforehand, while each step works out its value from the
        // gauge when it runs. The listener gets a share of the maximum, so 42 of 100 arrives as
        // 0.42.
        steps.push_back(call([this, target] {
            mGauge->setValue(nextGaugeValue(mGauge->getValue(), target));
            setRemaining(mGauge->getValue());
            if (mListener)
                mListener->onQuestResultAnimationChangeGaugeValue(mGauge->getValue() /
                                                                  mGauge->getMaximumValue());
        }));
        // A run from 0 to 100 takes 101 steps of 0.008 seconds, nominally about 0.8 seconds.
        steps.push_back(engine::DelayTime::create(kStepSeconds));
    }
    steps.push_back(call([this, levelUp] {
        if (levelUp)
            runActionLevelUpLabel();
        else
            runActionDungeonFirstClear();
    }));
    runAction(engine::Sequence::create(steps));
}

// The panel ends where it began, hidden and opaque again, so the level-up panel can run once per
// level.
void QuestResultAnimationLayer::runPanel(engine::Node* panel, std::function<void()> shown,
                                         std::function<void()> after) {
    // Read before the panel is moved, as it is the slide's destination: a panel at x 360 starts
    // from 1560, beyond the 720 wide layout.
    const engine::Vec2 home = panel->getPosition();
    panel->setPosition(home.x + kSlide, home.y);
    panel->setVisible(true);
    panel->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kSlideSeconds, home), call(std::move(shown)),
         engine::DelayTime::create(kPanelHoldSeconds), call([panel, after = std::move(after)] {
             // The fade runs apart from the sequence, so a delay of the same length has to pass
             // before the opacity is restored and the next stage starts.
             Keltra::runFadeOutWithChildren(panel, kPanelFadeSeconds);
             panel->runAction(
                 engine::Sequence::create({engine::DelayTime::create(kPanelFadeSeconds), call([panel, after] {
                                               Keltra::setOpacityRecursive(panel, 255);
                                               panel->setVisible(false);
                                               after();
                                           })}));
         })}));
}

// The texts describe the step from `mLevel` to `mLevel + 1` and are made before `mLevel` is
// raised, so a rise over several levels reports the gain of each one.
void QuestResultAnimationLayer::runActionLevelUpLabel() {
    engine::Node* panel = getLevelUpPanel();
    const auto* levels = Data::Local::LevelDataManager::getInstance();
    const Data::UserLevelInfo* from = levels->getUserLevelInfo(mLevel);
    const Data::UserLevelInfo* to = levels->getUserLevelInfo(mLevel + 1);
    auto* cost = static_cast<engine::Label*>(panel->getChildByTag(kCostTag));
    auto* stamina = static_cast<engine::Label*>(panel->getChildByTag(kStaminaTag));
    // A level the table does not hold shows no gains.
    const int costGain = from && to ? to->getCost() - from->getCost() : 0;
    const int staminaGain = from && to ? to->getStamina() - from->getStamina() : 0;
    char line[160];
    // Visibility is set on each run, because a line hidden for one level may be needed for the
    // next. A cost going from 20 to 23 is reported as a gain of 3 to 23.
    cost->setVisible(costGain >= 1);
    if (costGain >= 1) {
        std::snprintf(line, sizeof line, "コストが%d増えて%dになりました！", costGain, to->getCost());
        cost->setString(line);
    }
    stamina->setVisible(staminaGain >= 1);
    if (staminaGain >= 1) {
        std::snprintf(line, sizeof line, "体力が%d増えて%dになりました！", staminaGain, to->getStamina());
        stamina->setString(line);
    }
    runPanel(
        panel,
        [this] {
            Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::LevelUp);
            // Raised once per panel; this is what brings the gauge passes to an end.
            ++mLevel;
            if (mListener) mListener->onQuestResultAnimationLevelUp(mLevel);
        },
        [this] {
            // Emptied before the next pass, which counts its steps from the gauge's value.
            if (mGauge) mGauge->setValue(0);
            runActionGaugeIncrement();
        });
}

void QuestResultAnimationLayer::runActionDungeonFirstClear() {
    if (!mFirstClear) {
        runActionOfudaToZelvak();
        return;
    }
    runPanel(
        getFirstClearPanel(),
        [this] {
            Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::LevelUp);
            if (mListener) mListener->onQuestResultAnimationDungeonFirstClear();
        },
        [this] { runActionOfudaToZelvak(); });
}

// A single sequence on the panel slides it in, turns the talismans one after another, reports the
// finish and then opens the screen to taps. With no new creature the slide and the finish call
// still happen.
void QuestResultAnimationLayer::runActionOfudaToZelvak() {
    engine::Node* panel = getZelvakBase();
    const engine::Vec2 home = panel->getPosition();
    panel->setPosition(home.x + kSlide, home.y);
    panel->setVisible(true);
    std::vector<engine::Action*> steps;
    steps.push_back(engine::MoveTo::create(kSlideSeconds, home));

    std::vector<int> species;
    // Owned creatures are translated to species, which is what the discoveries list. An unknown
    // one stays in as -1 so that positions keep matching `mUserZelvakIds`.
    for (int id : mUserZelvakIds) {
        const Data::UserZelvakInfo* owned = user().getUserZelvakInfo(id);
        species.push_back(owned ? owned->getId() : -1);
    }
    const std::vector<bool> isNew = newSpeciesFlags(species, mDiscoveredZelvakIds);
    for (std::size_t i = 0; i < mUserZelvakIds.size(); ++i) {
        const int id = mUserZelvakIds[i];
        // A creature the mirror does not know cannot be shown; the others still turn.
        OfudaToZelvakIconLayer* icon = OfudaToZelvakIconLayer::create(id, isNew[i]);
        if (!icon) continue;
        // The place follows the index in the list, so a skipped creature leaves a gap.
        icon->setPosition(talismanPosition(static_cast<int>(i)));
        panel->addChild(icon, 3);
        // Copied by value, as the steps run after the local `isNew` is gone.
        const bool fresh = isNew[i];
        steps.push_back(call([icon] { icon->changeToZelvak(kTurnSeconds); }));
        steps.push_back(engine::DelayTime::create(kTurnSeconds));
        steps.push_back(call([this, id, fresh] {
            if (mListener) mListener->onQuestResultAnimationOfudaToZelvak(id, fresh);
        }));
    }
    steps.push_back(call([this] {
        if (mListener) mListener->onQuestResultAnimationFinishOfudaToZelvak();
    }));
    steps.push_back(engine::DelayTime::create(kTapAllDelay));
    steps.push_back(call([this] { mTapAllEnabled = true; }));
    panel->runAction(engine::Sequence::create(steps));
}

// Checks the flag again because the method is public and can be called without a touch.
void QuestResultAnimationLayer::onTapAll() {
    if (!mTapAllEnabled) return;
    if (mListener) mListener->onQuestResultAnimationTapAll();
}

}  // namespace Fenwaro::Scenes::Menu
