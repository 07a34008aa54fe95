/*
 * Assembles the battle screen from a loaded layout and serves as the view of World, which runs the
 * battle. World calls the run and show methods with a callback. For the main timelines the scene
 * stores that callback in a slot, starts a named timeline, and runs the callback when the layout's
 * end hook fires, or from a fallback when the timeline cannot start. The init steps build on each
 * other, and World comes last because it needs the board and listens to the board, party and
 * enemies. Destruction undoes those links before World goes.
 */
#include "game/scenes/quest/scene/QuestScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/dungeon/StageInfo.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/quest/effects/EffectArt.h"
#include "game/scenes/quest/effects/Effector.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/enemy/Target.h"
#include "game/scenes/quest/help/HelpDialogLayer.h"
#include "game/scenes/quest/party/PartyLayer.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/puzzle/PuzzleStandIns.h"
#include "game/scenes/quest/scene/BattleCounterLabel.h"
#include "game/scenes/quest/scene/LayoutInfo.h"
#include "game/scenes/quest/scene/QuestSceneStandIns.h"
#include "game/scenes/quest/scene/ScrollTitleLabel.h"
#include "game/scenes/quest/skillpanel/AllySkillPanel.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimation.h"
#include "game/scenes/quest/stage/StageBGLayer.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"
#include "game/scenes/quest/widgets/QuestFontArt.h"
#include "game/scenes/quest/world/World.h"
#include "keltra/services/RandomUtils.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Quest {

namespace {

namespace SE = ResourcesPath::SE;
constexpr const char* kCounterFont = "fonts/zelvak_font_white_64.fnt";
constexpr float kCounterScale = 0.5f;
constexpr engine::Vec2 kCounterOffset{84, 0};
// How far the party row sits above the bottom edge of its area.
constexpr float kPartyLift = 75;
// Used only when petrifyAll reports no duration; half of it, 1.2 seconds, then passes before the
// game-over timeline.
constexpr float kPetrifySeconds = 2.4f;
constexpr float kHideGameOverSeconds = 0.5f;
// Has to stay longer than kHideGameOverSeconds, or the layer would be hidden before its fade is
// over.
constexpr float kMoveLoseCharsAfter = 0.75f;
constexpr float kHelpPulseScale = 1.25f;
constexpr float kHelpPulseSeconds = 0.25f;
// Lets a new tap stop the pulse that is still running on the help button, and nothing else there.
constexpr int kHelpPulseTag = 7;

constexpr const char* kContinueTitle = "コンティニュー";
constexpr const char* kGiveUpTitle = "このステージを\nあきらめます";
constexpr const char* kGiveUpText =
    "ここまでに獲得した\n経験値、お金、おふだ(ゼルバク)は\n入手できなくなります。";
constexpr const char* kReshuffleText = "コレ以上繋がらない！\nシャッフルします！";
constexpr const char* kRequestFailedText = "通信に失敗しました。電波の良い所で再度お試しください。";

// The array is sized by kTipCount. Too many entries do not compile, while too few leave blank tips
// at the end that the random choice could pick, so both have to change together.
constexpr QuestScene::Tip kTips[QuestScene::kTipCount] = {
    {"ゼルバク強化", "ゼルバクのレベルは大丈夫？\n敵が強すぎると思ったら\n強化してみよう！"},
    {"ゼルバク進化", "一部のゼルバクは進化するよ。\n進化合成してクエストを\n有利に進めて！"},
    {"たまにはコンティニュー",
     "負けないで！\nゼルバク石はゲームオーバーの時に\nコンティニューにも使えるよ！"},
    {"あせらないで！", "パズルには制限時間があるよ！\nよく考えてからつなげてね！"},
    {"コンボ", "コンボを重ねると\nより強力な攻撃になるぞ！"},
    {"妖術の有効活用", "妖術を使うの忘れてない？\n使うタイミングが重要だよ！"},
    {"属性相性", "属性は火・水・地の\n３すくみの関係だよ。\n光と闇はお互いに弱点だ！"},
    {"チームバランス", "チームの属性バランスを\nよく考えて編成しよう！"},
    {"レアガチャ", "君のゼルバクの強さは大丈夫？\nレアガチャを引いて\n強力なゼルバクを手に入れよう！"},
    {"プレイヤーレベル", "レベルを上げて\nもっと強力なゼルバクを\nチームに加えよう！"},
    {"お知らせ", "ゲームの最新情報はホームの\nお知らせから確認できるよ！"},
    {"友だち", "友だちのボスゼルバクを\n連れて行けば有利に戦える！"},
    {"公式サイト", "最新情報をチェックしよう！"},
    {"ボス妖術", "ボス妖術は強力だよ！\nステージによって\nボスゼルバクも変えてみよう！"},
    {"回復", "ハート付きの数珠を消すと\n回復ができるよ！"},
    {"ゼルバクの売却", "ゼルバクはお金に換えることが\n出来るよ"},
    {"友だち枠拡張", "ゼルバク石を使うと友だち枠の\n上限を上げることが出来るよ"},
    {"全体攻撃", "５個以上の数珠をつなげて\n敵全体に強力な一撃！"},
    {"ゼルバクは大切に", "ゼルバクが進化するときが来るかも\n売却する前によく考えよう！"},
    {"コスト", "強いゼルバクほど多くの\nコストがかかるよ！"},
    {"数珠とゼルバク", "消した数珠の色が\n君のゼルバクにマッチしないと\n攻撃が出来ないよ！"},
    {"あきらめる", "クエスト中はヘルプから\nあきらめることが出来るよ！"},
    {"防御力", "敵ゼルバクには防御力があるぞ！\n固い敵には\n強力な攻撃が必要だ！"},
};

// The menu opened at an entrance, for the transition guard.
struct MenuAtEntrance {
    // replaceScene takes a type with a static createScene, and this one passes the entrance number
    // on to the menu.
    static engine::Scene* createScene(int entrance) { return Opening::HandOver::createMenuScene(entrance); }
};

}  // namespace

// Hands the request to the shared endpoint. The return value is the endpoint's own, and the
// listener is the object that has to be forgotten if it dies before the answer comes.
bool EndpointContinueRequester::requestQuestContinue(API::ZelvakAPIRequestListener* listener, int tag) {
    return API::QuestContinue::getInstance()->request(listener, tag);
}

// --- Creation ------------------------------------------------------------------------------------

QuestScene::QuestScene() = default;

QuestScene::~QuestScene() {
    // The stored callbacks go first, so none of them can run into a half-destroyed battle.
    mStageStartEnd = nullptr;
    mStageClearEnd = nullptr;
    mGameOverEnd = nullptr;
    mTransitionEnd = nullptr;
    // A continue request still in flight must not answer a World that is gone.
    if (mWorld) API::ZelvakAPIEndpoint::forgetCallerEverywhere(mWorld.get());
    // The board, party and enemies hold World as a plain listener pointer, and as nodes they may
    // outlive this destructor. They are therefore detached while World still exists.
    if (mPuzzle) mPuzzle->setListener(nullptr);
    if (mParty) mParty->setListener(nullptr);
    if (mEnemies) mEnemies->setListener(nullptr);
    mWorld.reset();
    mOverlays.reset();
}

engine::Scene* QuestScene::createScene(bool scripted) {
    // The layout's own pictures must be there before the file is read.
    registerQuestSceneStandIns();
    return CreateFuncWithLayoutTemplate::createScene<QuestScene, QuestSceneLoader>(scripted);
}

void QuestScene::registerHandOver() {
    // The factory lets a hand-over open the battle without knowing this class. Battles opened this
    // way are never scripted.
    Opening::HandOver::setFactory(Opening::HandOverTarget::QuestBattle,
                                  [] { return QuestScene::createScene(false); });
}

const QuestScene::Tip& QuestScene::getTip(int index) {
    // Out-of-range numbers fall back to the nearest tip: -1 gives the first, kTipCount the last.
    return kTips[std::clamp(index, 0, kTipCount - 1)];
}

bool QuestScene::initSceneWithArgs(bool scripted) {
    mScripted = scripted;
    setKeyboardEnabled(true);
    engine::layout::AnimationManager* animations = getAnimationManager();
    if (!animations) return false;
    // Makes the scene the manager's delegate. Without a manager no timeline could play, so setup
    // has already failed above.
    animations->setDelegate(this);
    scheduleUpdate();

    auto& frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas :
         {"texture/common.plist", "texture/invalid_anti_alias.plist", "texture/quest_scene.plist"})
        frames.addSpriteFramesWithFile(atlas);
    loadAllZelvakIconAtlas();
    registerPuzzleStandIns();
    addEffectArt();
    addQuestFontArt();

    mMapCount = 10;
    mCurrentMap = 1;
    mGameViewPaused = false;
    mDialogOpen = false;

    // The order matters and the first failure ends the chain. The help menu and World are given
    // the board, so initPuzzleLayer runs before them, and initWorld comes last because it connects
    // itself to the board, party and enemies made earlier.
    const bool built = initInfoBar() && initPuzzleLayer() && initPartyLayer() && initHPGauge() &&
                       initEnemyLayer() && initHelpMenu() && initStageBG() && initSkillPanel() &&
                       initAnimationParts() && initWorld();
    if (!built) {
        engine::log(engine::LogLevel::Error, "battle scene: its layout or its quest could not be set up");
        return false;
    }
    // The menu preloads the first third of the battle's effects; the rest come here.
    const std::vector<std::string> sounds = SE::getQuestAllSE();
    // Integer division decides where the rest begins: with 10 sounds, 10 / 3 is 3, so the first
    // three are skipped and seven are loaded here. The menu has to split the list in the same way,
    // or some sounds would be left out.
    Keltra::SoundManager::getInstance()->preloadSE(std::vector<std::string>(
        sounds.begin() + static_cast<std::ptrdiff_t>(sounds.size() / 3), sounds.end()));
    return true;
}

bool QuestScene::initInfoBar() {
    engine::Node* bar = LayoutInfo::Info::getLayer(this);
    engine::Node* coin = LayoutInfo::Info::getBGCoinPointNode(this);
    engine::Node* ofuda = LayoutInfo::Info::getBGOfudaPointNode(this);
    engine::Node* battle = LayoutInfo::Info::getBattleCountPointNode(this);
    if (!bar || !coin || !ofuda || !battle) return false;
    bar->setLocalZOrder(6);
    // The anchors sit in a group of the bar; the counters are the bar's own children.
    const auto inBar = [bar](engine::Node* anchor) {
        // Goes through world space because the anchor and the bar are not parent and child. The
        // anchor's centre is taken, so its size in the layout matters as well as its position.
        return bar->convertToNodeSpace(anchor->convertToWorldSpace(
            {anchor->getContentSize().width / 2, anchor->getContentSize().height / 2}));
    };
    // The tags are how getCoinCounter and getOfudaCounter find the labels again. They share the
    // bar with layout children tagged 1, 4 and 5 and must differ from those.
    const struct {
        engine::Node* anchor;
        const char* format;
        int tag;
    } counters[] = {{coin, "%05d", kCoinCounterTag}, {ofuda, "%02d", kOfudaCounterTag}};
    for (const auto& c : counters) {
        NumericLabel* label = NumericLabel::createWithBMFontName(kCounterFont, 0);
        if (!label) return false;
        label->setFormat(c.format);
        label->setValue(0);
        label->setColor({255, 255, 255});
        label->setScale(kCounterScale);
        label->setPosition(inBar(c.anchor) + kCounterOffset);
        bar->addChild(label, 1, c.tag);
    }
    BattleCounterLabel* counter = BattleCounterLabel::create(kCounterFont);
    if (!counter) return false;
    counter->setBattleCount(1);
    counter->setValue(1);
    counter->setScale(kCounterScale);
    // No conversion here: this point is a direct child of the bar, so its position is already in
    // the bar's space.
    counter->setPosition(battle->getPosition());
    bar->addChild(counter, 1, kBattleCounterTag);
    // The hidden control stays inert: hidden buttons take no touch.
    if (engine::Node* hidden = LayoutInfo::UI::getHiddenNode(this)) hidden->setVisible(false);
    return true;
}

bool QuestScene::initPuzzleLayer() {
    engine::Node* panel = LayoutInfo::Puzzle::getPanel(this);
    engine::Node* size = LayoutInfo::Puzzle::getSizeNode(this);
    if (!panel || !size) return false;
    panel->setLocalZOrder(1);
    // The board takes its size from a separate layout node but is centred in the panel, so the two
    // nodes can be sized independently.
    PuzzleLayer* board = PuzzleLayer::createWithSize(size->getContentSize());
    if (!board) return false;
    board->setIgnoreAnchorPointForPosition(false);
    board->setAnchorPoint({0.5f, 0.5f});
    board->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    board->setDropGlobalZOrder(1);
    panel->addChild(board);
    mPuzzle = board;
    return true;
}

bool QuestScene::initPartyLayer() {
    engine::Node* ui = LayoutInfo::UI::getLayer(this);
    engine::Node* area = LayoutInfo::Party::getArea(this);
    if (!ui || !area) return false;
    // Six slots are created with -1 as placeholder IDs.
    PartyLayer* party = PartyLayer::createWithPartyZelvakIDs({-1, -1, -1, -1, -1, -1});
    if (!party) return false;
    // The bottom centre of the area is taken in world space, lifted there, and then converted,
    // because the party becomes a child of the interface layer and not of the area.
    const engine::Vec2 bottom = area->convertToWorldSpace({area->getContentSize().width / 2, 0});
    party->setPosition(ui->convertToNodeSpace({bottom.x, bottom.y + kPartyLift}));
    ui->addChild(party, 4);
    mParty = party;
    return true;
}

bool QuestScene::initHPGauge() {
    engine::Node* area = LayoutInfo::HPGauge::getArea(this);
    engine::Node* bar = LayoutInfo::HPGauge::getBarNode(this);
    if (!area || !bar) return false;
    // Z orders compare only among siblings. In the interface layer they run: board panel 1,
    // enemies 2, target 3, party 4, HP area 5, info bar 6, skill panel 8.
    area->setLocalZOrder(5);
    PlayerHPGauge* gauge = PlayerHPGauge::createWithGaugeInfo(area->getContentSize(), bar->getPosition(),
                                                              bar->getContentSize().width);
    if (!gauge) return false;
    gauge->setPosition(area->getContentSize().width / 2, area->getContentSize().height / 2);
    area->addChild(gauge);
    mHPGauge = gauge;
    return true;
}

bool QuestScene::initEnemyLayer() {
    engine::Node* ui = LayoutInfo::UI::getLayer(this);
    engine::Node* area = LayoutInfo::Enemy::getLayer(this);
    if (!ui || !area) return false;
    EnemyLayer* enemies = EnemyLayer::create(area->getContentSize());
    Target* target = Target::create();
    if (!enemies || !target) return false;
    // The row is placed by its centre, over the middle of the area.
    const engine::Size size = area->getContentSize();
    enemies->setPosition(
        ui->convertToNodeSpace(area->convertToWorldSpace({size.width / 2, size.height / 2})));
    ui->addChild(enemies, 2);
    // The target is a sibling of the enemy row and one step above it, so the marker is drawn over
    // the enemies.
    ui->addChild(target, 3);
    mEnemies = enemies;
    mTarget = target;
    return true;
}

bool QuestScene::initHelpMenu() {
    // Created without a listener because the overlays need the finished help layer in their
    // constructor. The listener is attached once both exist.
    HelpDialogLayer* help = HelpDialogLayer::create(nullptr);
    if (!help) return false;
    addChild(help, 9);
    mHelp = help;
    mOverlays = std::make_unique<BattleOverlays>(this, help, mPuzzle.get(), this);
    help->setListener(mOverlays.get());
    return true;
}

bool QuestScene::initStageBG() {
    engine::Node* area = LayoutInfo::Background::getArea(this);
    engine::Node* anchor = LayoutInfo::Background::getAnchorNode(this);
    if (!area || !anchor) return false;
    const auto* quest = Data::Server::QuestDataManager::getInstance();
    // Both lookups may return null, for the dungeon as well as the stage. Each has its own
    // fallback, so the battle still gets a background.
    const Data::DungeonInfo* dungeon = Data::Helper::getDungeonInfo(quest->getDungeonId());
    const Data::StageInfo* stage = quest->getStageInfo();
    // A stage missing from the master data gives no tint.
    StageBGLayer* background = StageBGLayer::createWithBGInfo(
        dungeon ? dungeon->getBackgroundImageId() : StageBGLayer::kFallbackBackgroundId,
        stage ? stage->getEffectElement() : Constants::Dungeon::EffectElement{7});
    if (!background) return false;
    background->setPosition(anchor->getPosition());
    area->addChild(background, 0);
    mBackground = background;
    return true;
}

bool QuestScene::initSkillPanel() {
    engine::Node* panel = LayoutInfo::SkillPanel::getPanel(this);
    if (!panel) return false;
    panel->setLocalZOrder(8);
    panel->setVisible(false);
    // The callback reads mTarget when it is called, not now, so it follows whatever the member
    // holds at that time.
    mSkillPanel = std::make_unique<AllySkillPanel>(panel, [this] {
        if (mTarget) mTarget->hide(0);
    });
    return true;
}

bool QuestScene::initAnimationParts() {
    engine::Node* layer = LayoutInfo::Animation::getLayer(this);
    // The scroll has to be a sprite, because its opening is drawn by cutting the texture
    // rectangle. A plain node in its place makes the setup fail.
    auto* scroll = dynamic_cast<engine::Sprite*>(LayoutInfo::Animation::getScrollImage(this));
    engine::Node* dungeonPoint = LayoutInfo::Animation::getDungeonNamePoint(this);
    engine::Node* stagePoint = LayoutInfo::Animation::getStageNamePoint(this);
    if (!layer || !scroll || !dungeonPoint || !stagePoint) return false;
    layer->setLocalZOrder(7);

    ScrollTitleLabel::Style dungeonStyle;
    dungeonStyle.fontSize = 40;
    dungeonStyle.color = {255, 255, 255};
    dungeonStyle.shadowColor = {140, 140, 140, 100};
    dungeonStyle.shadowOffset = {3, -3};
    dungeonStyle.outline = 3;
    ScrollTitleLabel::Style stageStyle;
    stageStyle.fontSize = 30;
    stageStyle.color = {222, 211, 150};
    stageStyle.shadowOffset = {1, -2};
    stageStyle.outline = 4;
    ScrollTitleLabel* dungeonName = ScrollTitleLabel::create(dungeonStyle);
    ScrollTitleLabel* stageName = ScrollTitleLabel::create(stageStyle);
    if (!dungeonName || !stageName) return false;
    // The name points are children of the scroll, as the labels are about to be, so their
    // positions carry over unchanged. The labels' tags must differ from 1 and 2, which those
    // points use.
    dungeonName->setPosition(dungeonPoint->getPosition());
    stageName->setPosition(stagePoint->getPosition());
    scroll->addChild(dungeonName, 1, kDungeonNameTag);
    scroll->addChild(stageName, 1, kStageNameTag);
    // The full width, noted while the picture is still uncut.
    mScrollWidth = scroll->getContentSize().width;

    for (engine::Node* hidden :
         {LayoutInfo::Animation::getStageClearLayer(this), LayoutInfo::Animation::getBattleChangeLayer(this)})
        if (hidden) hidden->setVisible(false);
    return true;
}

bool QuestScene::initWorld() {
    // World gets the scene as its view and plain pointers or references to the rest, so it must
    // not outlive any of them.
    mWorld = std::make_unique<World>(*this, mPuzzle.get(), mScheduler, mContinues);
    if (!mWorld->init()) return false;
    // World hears the board, the party and the enemies itself.
    if (mPuzzle) mPuzzle->setListener(mWorld.get());
    if (mParty) mParty->setListener(mWorld.get());
    if (mEnemies) mEnemies->setListener(mWorld.get());
    return true;
}

// --- Lifecycle -----------------------------------------------------------------------------------

void QuestScene::onEnter() {
    Keltra::BaseScene::onEnter();
    Platform::hideIndicator();
}

void QuestScene::onEnterTransitionDidFinish() {
    Keltra::BaseScene::onEnterTransitionDidFinish();
    // The battle starts once the entering transition is over, and only from World's initial state.
    // Entering the scene again later does not restart it.
    if (mWorld && mWorld->getSequence() == World::None) mWorld->start();
}

void QuestScene::onExit() {
    Keltra::BaseScene::onExit();
}

void QuestScene::update(float dt) {
    // The scroll moves before World, so a step of World sees the opening already advanced for this
    // frame.
    if (mScrollOpening) stepScrollOpening(dt);
    if (mWorld) mWorld->update(dt);
}

void QuestScene::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    // The Back key opens the same way as the help button but goes straight to World, so the button
    // does not pulse.
    if (key == engine::KeyCode::Back && mWorld) mWorld->onTapHelp();
}

void QuestScene::onTapBack() {
    if (mWorld) mWorld->onTapBack();
}

void QuestScene::onTapHelp() {
    if (mWorld) mWorld->onTapHelp();
    engine::Node* button = LayoutInfo::Info::getHelpButton(this);
    if (!button) return;
    // A second tap during the half-second pulse would start from an enlarged button and overlap
    // the first one. Stopping it and resetting the scale makes each pulse start and end at 1.
    button->stopActionByTag(kHelpPulseTag);
    button->setScale(1);
    engine::Action* pulse =
        engine::Sequence::create({engine::ScaleTo::create(kHelpPulseSeconds, kHelpPulseScale),
                                  engine::ScaleTo::create(kHelpPulseSeconds, 1)});
    pulse->setTag(kHelpPulseTag);
    button->runAction(pulse);
}

void QuestScene::finishQuest() {
    // Repeated calls while leaving are ignored, so only one replacement is waiting at a time.
    if (mLeaving) return;
    mLeaving = true;
    Platform::showIndicator();
    later(kLeaveDelay, [this] {
        // The guard allows one replacement at a time; wait for it when another is under way.
        if (!Keltra::TransitionSupport::replaceScene<MenuAtEntrance>(kMenuEntranceQuestResult)) {
            // The flag has to be cleared first, or the repeated call would return at once. Each
            // retry waits kLeaveDelay again.
            mLeaving = false;
            finishQuest();
        }
    });
}

// --- Layout hooks --------------------------------------------------------------------------------

engine::layout::SelectorResolver::ControlHandler QuestScene::onResolveControlSelector(
    const std::string& name) {
    // The names are those written in the layout file. Renaming one here without the layout leaves
    // the control without a handler, since unknown names get null.
    if (name == "onTapBack") return [this](engine::Ref*, engine::ControlEvent) { onTapBack(); };
    if (name == "onTapHelp") return [this](engine::Ref*, engine::ControlEvent) { onTapHelp(); };
    return nullptr;
}

engine::layout::SelectorResolver::CallFuncHandler QuestScene::onResolveCallFuncSelector(
    const std::string& name) {
    // These hooks are where timelines reach the code: some start an effect midway, and the end
    // hooks run the callback stored by the matching run method.
    if (name == "onStartMakimonoSlide") return [this](engine::Node*) { startScrollOpening(); };
    if (name == "onStartMakimonoDisappeared")
        return [this](engine::Node*) {
            // The action is created inside the loop, so each label gets its own one.
            for (ScrollTitleLabel* label : {getDungeonNameLabel(), getStageNameLabel()})
                if (label) label->runAction(Effector::createTitleLabelFadeOutAnimation());
        };
    if (name == "endStageStartAnimation")
        return [this](engine::Node*) {
            // The battle music starts before the callback, so whatever the callback plays or
            // pauses comes after it.
            Keltra::SoundManager::getInstance()->playBGM(ResourcesPath::BGM::QuestNormal, true);
            runStored(mStageStartEnd);
        };
    if (name == "endBattleTransitionAnimation") return [this](engine::Node*) { runStored(mTransitionEnd); };
    if (name == "onClearSpriteAppeared") return [this](engine::Node*) { playClearEffects(); };
    if (name == "endStageClearAnimation") return [this](engine::Node*) { runStored(mStageClearEnd); };
    if (name == "endGameOverAnimation") return [this](engine::Node*) { runStored(mGameOverEnd); };
    // Known names that need no work. They get an empty handler, which keeps null for names the
    // scene does not know at all.
    static const char* const kSilent[] = {
        "beginStageStartAnimation",    "onMakimonoAppeared",       "onFinishMakimonoSlide",
        "onFinishMakimonoDisappeared", "beginStageClearAnimation", "beginGameOverAnimation",
        "onLoseChar1Appeared",         "onLoseChar2Appeared",      "beginBattleTransitionAnimation"};
    for (const char* silent : kSilent)
        if (name == silent) return [](engine::Node*) {};
    return nullptr;
}

void QuestScene::onNodeLoaded(engine::Node* /*node*/, engine::layout::NodeLoader* /*loader*/) {}

void QuestScene::completedAnimationSequenceNamed(const std::string& /*name*/) {}

// --- Helpers -------------------------------------------------------------------------------------

void QuestScene::runStored(Callback& stored) {
    // The slot is emptied before the call for two reasons: the callback may store a new one in the
    // same slot, which must survive, and a hook that fires twice finds nothing to run. The
    // explicit null is needed because a moved-from function has no guaranteed state.
    Callback callback = std::move(stored);
    stored = nullptr;
    if (callback) callback();
}

void QuestScene::later(float seconds, Callback callback) {
    if (!callback) return;
    // When the scene is not running the callback is run right here, without the delay. Callers
    // therefore have to finish their own changes before calling this.
    if (!isRunning()) {
        callback();
        return;
    }
    // A negative delay counts as 0.
    Keltra::delayExecution(std::max(seconds, 0.0f), std::move(callback));
}

NumericLabel* QuestScene::getCoinCounter() const {
    // Searches each time instead of keeping a pointer, and gives null when the label is missing or
    // of another type.
    return dynamic_cast<NumericLabel*>(LayoutInfo::find(this, {1, 2, kCoinCounterTag}));
}
NumericLabel* QuestScene::getOfudaCounter() const {
    return dynamic_cast<NumericLabel*>(LayoutInfo::find(this, {1, 2, kOfudaCounterTag}));
}
BattleCounterLabel* QuestScene::getBattleCounter() const {
    return dynamic_cast<BattleCounterLabel*>(LayoutInfo::find(this, {1, 2, kBattleCounterTag}));
}
ScrollTitleLabel* QuestScene::getDungeonNameLabel() const {
    return dynamic_cast<ScrollTitleLabel*>(LayoutInfo::find(this, {2, 1, 1, kDungeonNameTag}));
}
ScrollTitleLabel* QuestScene::getStageNameLabel() const {
    return dynamic_cast<ScrollTitleLabel*>(LayoutInfo::find(this, {2, 1, 1, kStageNameTag}));
}

// --- Timelines -----------------------------------------------------------------------------------

float QuestScene::getScrollOpening() const {
    // Half a second opens the scroll fully: a progress of 0.25 gives 0.5, and anything from 0.5 on
    // gives 1.
    return std::clamp(mScrollProgress * 2, 0.0f, 1.0f);
}

void QuestScene::applyScrollOpening(float r) {
    auto* scroll = dynamic_cast<engine::Sprite*>(LayoutInfo::Animation::getScrollImage(this));
    if (!scroll) return;
    const float width = mScrollWidth * r;
    engine::Rect rect = mScrollRect;
    // Only the width changes, and it is taken from the saved full rectangle, not from the sprite,
    // whose own rectangle is already cut after the first step.
    rect.size.width = width;
    scroll->setTextureRect(rect);
    for (ScrollTitleLabel* label : {getDungeonNameLabel(), getStageNameLabel()}) {
        if (!label) continue;
        // Label positions and the cut both count from the scroll's left edge. With a cut of 300, a
        // label centred at 300 and 200 wide starts at 200, so letters before 100 are revealed. The
        // value is negative while the cut has not reached the label.
        const float left = label->getPositionX() - label->getContentSize().width / 2;
        label->revealLettersBefore(width - left);
    }
}

void QuestScene::startScrollOpening() {
    // Called by the layout hook partway through the start timeline; from then on update carries
    // the opening forward.
    mScrollProgress = 0;
    mScrollOpening = true;
}

void QuestScene::stepScrollOpening(float dt) {
    mScrollProgress += dt;
    float r = 2 * mScrollProgress;
    // The last step is set to exactly 1, so the picture ends at full width whatever the frame
    // time. With steps of 0.2 seconds r goes 0.4, 0.8, then 1.2, which becomes 1 and stops the
    // opening.
    if (r >= 1) {
        r = 1;
        mScrollOpening = false;
    }
    applyScrollOpening(r);
}

void QuestScene::runStageStartAnimation(Callback finished) {
    mStageStartEnd = std::move(finished);
    auto* scroll = dynamic_cast<engine::Sprite*>(LayoutInfo::Animation::getScrollImage(this));
    if (scroll) {
        // Measured on the first run only. By a later run the sprite may have been cut, and
        // measuring it again would take the cut picture for the full one.
        if (mScrollRect.size.width <= 0) {
            mScrollRect = scroll->getTextureRect();
            mScrollWidth = scroll->getContentSize().width;
        }
        // Cut from its left edge, which stays where the full picture's was.
        mScrollLeft = scroll->getPositionX() - mScrollWidth * scroll->getAnchorPoint().x;
        scroll->setAnchorPoint({0, scroll->getAnchorPoint().y});
        scroll->setPositionX(mScrollLeft);
        mScrollProgress = 0;
        mScrollOpening = false;
        applyScrollOpening(0);
        for (ScrollTitleLabel* label : {getDungeonNameLabel(), getStageNameLabel()})
            if (label) {
                label->setOpacity(255);
                // The opacity is restored because the disappearing hook fades the labels out; the
                // letters are then hidden so the opening can reveal them again.
                label->hideLetters();
            }
    }
    playSE(SE::Puzzle_PuzzleStart);
    playSE(SE::Puzzle_MakimonoOpen);
    engine::layout::AnimationManager* animations = getAnimationManager();
    // A timeline that cannot start would never reach its end hook and the battle would stand
    // still, so the callback is run from here instead. The other timeline methods do the same.
    if (!animations || !animations->runAnimationsForSequenceNamed("StageStartAnimation"))
        later(0, [this] { runStored(mStageStartEnd); });
}

void QuestScene::runBattleTransitionAnimation(int battle, int count, Callback finished) {
    // The boss introduction uses this slot too, so only one battle transition may be under way at
    // a time.
    mTransitionEnd = std::move(finished);
    if (auto* label = dynamic_cast<engine::Label*>(LayoutInfo::Animation::getMapLabel(this))) {
        char text[32];
        // Battle 3 of 5 becomes "03/05". A layout without this label still plays the transition.
        std::snprintf(text, sizeof text, "%02d/%02d", battle, count);
        label->setString(text);
    }
    engine::layout::AnimationManager* animations = getAnimationManager();
    if (!animations || !animations->runAnimationsForSequenceNamed("BattleTransitionAnimation"))
        later(0, [this] { runStored(mTransitionEnd); });
}

void QuestScene::runBossBattleTransitionAnimation(Callback finished) {
    mTransitionEnd = std::move(finished);
    BossBattleTransitionAnimation* intro = BossBattleTransitionAnimation::create(this);
    // Without the introduction or an enemy layer the battle goes on after an empty wait.
    if (!intro || !mEnemies) {
        later(0, [this] { runStored(mTransitionEnd); });
        return;
    }
    std::vector<BossBattleTransitionAnimation::EnemyPictures> pictures;
    for (int i = 0; i < mEnemies->getEnemyCount(); ++i) {
        Enemy* e = mEnemies->getEnemy(i);
        if (!e) continue;
        // The reference held by the callback keeps the enemy alive until the introduction lets go
        // of it, even if the row drops it earlier.
        engine::RefPtr<Enemy> held(e);
        pictures.push_back({e->getBackPicture(), e->getFrontPicture(), [held] { held->show(); }});
    }
    intro->setPosition(enemyRowCentre());
    addChild(intro, 7);
    // The end is reported through onBossBattleTransitionAnimFinished, since no layout hook belongs
    // to this animation.
    intro->run(pictures, mBackground.get());
}

void QuestScene::onBossBattleTransitionAnimStarted() {}

void QuestScene::onBossBattleTransitionAnimFinished() {
    runStored(mTransitionEnd);
}

void QuestScene::runStageClearAnimation(Callback finished) {
    mStageClearEnd = std::move(finished);
    engine::Node* layer = LayoutInfo::Animation::getStageClearLayer(this);
    if (layer) layer->setVisible(true);
    // The picture starts at no size, so it is not seen at full size before the timeline gets to
    // it.
    if (engine::Node* picture = LayoutInfo::Animation::getWinPicture(this)) picture->setScale(0);
    // Paused, not stopped, so resumeBackgroundMusic can pick it up again. The effect below is
    // started after the pause.
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    playSE(SE::Puzzle_PuzzleClear);
    engine::layout::AnimationManager* animations = getAnimationManager();
    if (!layer || !animations || !animations->runAnimationsForSequenceNamed("StageClearAnimation"))
        later(0, [this] { runStored(mStageClearEnd); });
}

void QuestScene::playClearEffects() {
    engine::Node* layer = LayoutInfo::Animation::getStageClearLayer(this);
    engine::Node* picture = LayoutInfo::Animation::getWinPicture(this);
    if (layer && picture) {
        const engine::Size size = getContentSize();
        // The falling particles start at the middle of the top edge.
        const engine::Vec2 top(size.width / 2, size.height);
        const int z = picture->getLocalZOrder();
        if (engine::ParticleSystem* petals = Effector::createSakuraFallParticle()) {
            petals->setPosition(top);
            // Petals and shine go in front of the win picture, stardust behind it, all relative to
            // the z order the layout gave the picture.
            layer->addChild(petals, z + 1);
        }
        if (engine::ParticleSystem* stardust = Effector::createStardustParticle()) {
            stardust->setPosition(top);
            layer->addChild(stardust, z - 1);
        }
        if (engine::ParticleSystem* shine = Effector::createClearShineParticle()) {
            const float height = picture->getContentSize().height;
            // Half the height below the picture's position, which is its bottom edge when the
            // picture is anchored at its centre.
            shine->setPosition(picture->getPositionX(), picture->getPositionY() - height / 2);
            layer->addChild(shine, z + 1);
        }
    }
    for (int slot = 0; slot < PartyLayer::kSlotCount; ++slot)
        if (PartyZelvakIcon* slotIcon = icon(slot); slotIcon && slotIcon->getIcon())
            slotIcon->getIcon()->runAction(
                Effector::createZelvakIconDanceAnimation(slotIcon->getIcon()->getContentSize().height));
}

void QuestScene::runGameOverAnimation(Callback finished) {
    mGameOverEnd = std::move(finished);
    engine::Node* layer = LayoutInfo::Animation::getGameOverLayer(this);
    if (layer) {
        layer->stopAllActions();
        // An earlier game over may have faded this layer and its parts out, so they are made
        // opaque again. The shade is set to 0 afterwards; the other way round this call would undo
        // it.
        Keltra::setOpacityRecursive(layer, 255);
        layer->setVisible(true);
        if (engine::Node* shade = LayoutInfo::Animation::getGameOverShade(this)) shade->setOpacity(0);
        // The two characters start tilted in opposite directions.
        const float turns[] = {45, -45};
        for (int which = 1; which <= 2; ++which)
            if (engine::Node* character = LayoutInfo::Animation::getLoseCharacter(this, which)) {
                character->setRotation(turns[which - 1]);
                character->setOpacity(255);
            }
    }
    const float petrify = mPuzzle ? mPuzzle->petrifyAll({}) : 0;
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    playSE(SE::Puzzle_GameOver);
    // The timeline starts halfway through the petrifying, so the two overlap: if the board reports
    // 2 seconds, it begins after 1.
    later((petrify > 0 ? petrify : kPetrifySeconds) / 2, [this, layer] {
        engine::layout::AnimationManager* animations = getAnimationManager();
        if (!layer || !animations || !animations->runAnimationsForSequenceNamed("GameOverAnimation"))
            runStored(mGameOverEnd);
    });
}

void QuestScene::runHideGameOverAnimation(Callback finished) {
    engine::Node* layer = LayoutInfo::Animation::getGameOverLayer(this);
    if (layer) Keltra::runFadeOutWithChildren(layer, kHideGameOverSeconds);
    // The caller goes on when the fade is over, or without a wait when there is no layer to fade.
    later(layer ? kHideGameOverSeconds : 0, std::move(finished));
    // The clean-up follows a quarter of a second after the callback: the layer is hidden and the
    // characters go back to x = -200 and 920 for the next game over. Their heights are kept.
    later(kMoveLoseCharsAfter, [this] {
        engine::Node* gameOver = LayoutInfo::Animation::getGameOverLayer(this);
        if (gameOver) gameOver->setVisible(false);
        for (int which = 1; which <= 2; ++which)
            if (engine::Node* character = LayoutInfo::Animation::getLoseCharacter(this, which))
                character->setPosition(which == 1 ? -200.0f : 920.0f, character->getPositionY());
    });
}

void QuestScene::resumeBackgroundMusic() {
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void QuestScene::playSoundEffect(const char* path) {
    if (path) playSE(path);
}

// --- Dialogs -------------------------------------------------------------------------------------

QuestScene::Callback QuestScene::openDialog(Callback next) {
    // The flag is raised when the wrapper is made, not when the dialog appears, so the wrapper has
    // to be called in the end for the flag to fall again.
    mDialogOpen = true;
    return [this, next = std::move(next)] {
        // Cleared before the next step, because that step may open another dialog and its flag
        // must remain set.
        mDialogOpen = false;
        if (next) next();
    };
}

void QuestScene::showMessage(const engine::Vec2& position, const std::string& title, const std::string& text,
                             Callback closed) {
    const Callback done = openDialog(std::move(closed));
    // What waits on the dialog goes on even when it cannot be shown.
    if (!showMessageDialog(position, title, text, done)) later(0, done);
}

void QuestScene::showContinueDialog() {
    // Refusing leads to the give-up question, and cancelling that leads back here, so the player
    // leaves this pair only by continuing or by giving up.
    showContinueDialog([this] { mWorld->requestQuestContinue(); },
                       [this] {
                           showGiveupDialog(
                               true, [this] { mWorld->retreat(); }, [this] { showContinueDialog(); });
                       });
}

void QuestScene::showContinueDialog(Callback yes, Callback no) {
    char text[256];
    // The stone count is read each time the dialog opens, so it is current when the player comes
    // back from the give-up question.
    std::snprintf(text, sizeof text,
                  "ゼルバク石を１個使用して\nコンティニューしますか？\n所持ゼルバク石： %d個",
                  Data::Server::UserDataManager::getInstance()->getZelvakStones());
    // Both buttons get a wrapped callback, so either answer lowers the dialog flag.
    showYesNoDialog({getContentSize().width / 2, kDialogY}, kContinueTitle, text, openDialog(std::move(yes)),
                    openDialog(std::move(no)));
}

void QuestScene::showGiveupDialog(bool /*afterGameOver*/, Callback giveUp, Callback cancel) {
    showYesNoDialog({getContentSize().width / 2, kDialogY}, kGiveUpTitle, kGiveUpText, "あきらめる", "戻る",
                    openDialog(std::move(giveUp)), openDialog(std::move(cancel)), true, true);
}

void QuestScene::showPuzzleRefleshDialog(Callback closed) {
    showMessage({getContentSize().width / 2, kDialogY}, "", kReshuffleText, std::move(closed));
}

void QuestScene::showRequestFailedDialog(Callback closed) {
    showMessage({getContentSize().width / 2, kDialogY}, "", kRequestFailedText, std::move(closed));
}

void QuestScene::showAdviceDialogAndFinishQuest(Callback closed) {
    // getTip clamps the number, so the choice stays inside the table even at its limits.
    const Tip& tip = getTip(Keltra::getRandInt(0, kTipCount - 1));
    const engine::Size size = getContentSize();
    // This only shows the tip; leaving the quest is up to the callback. On a 720 by 960 scene the
    // dialog sits at (360, 336).
    showMessage({size.width * 0.5f, size.height * 0.35f}, tip.title, tip.text, std::move(closed));
}

void QuestScene::showHelpDialog() {
    if (mOverlays) mOverlays->showHelpDialog();
}

void QuestScene::pauseGameView() {
    if (mOverlays) mOverlays->pauseGameView();
    // Set even without overlays, so the flag follows the last request.
    mGameViewPaused = true;
}

void QuestScene::resumeGameView() {
    if (mOverlays) mOverlays->resumeGameView();
    mGameViewPaused = false;
}

void QuestScene::setPuzzleLayerGlobalZOrder(bool /*on*/) {}

bool QuestScene::isWaitingForPlayer() const {
    return mWorld && mWorld->isAllowUserAction();
}

void QuestScene::pauseBattle() {
    // This route pauses World itself, while pauseGameView goes through the overlays. Both share
    // one flag, so resuming by either route clears it.
    mGameViewPaused = true;
    if (mWorld) mWorld->pause();
}

void QuestScene::resumeBattle() {
    mGameViewPaused = false;
    if (mWorld) mWorld->resume();
}

void QuestScene::giveUpBattle() {
    if (mWorld) mWorld->giveup();
}

}  // namespace Fenwaro::Scenes::Quest
