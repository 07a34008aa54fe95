/*
 * Lets the player pick a party, starts the quest with it on the server and then swaps the menu for
 * the battle. The layout is built first as a tree of tagged nodes, and later steps find its parts
 * by tag instead of keeping a pointer to each. A tap on the button runs through the network check
 * to the request, and the answer leads either to the battle or back to a usable page. The starting
 * flag and the indicator span that whole path, so each way back to the page has to clear both.
 */
#include "game/scenes/menu/quest/QuestSelectPartyContents.h"

#include "engine/core/Transition.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/api/QuestEndpoints.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/quest/QuestFriendContents.h"
#include "game/scenes/menu/quest/QuestParty.h"
#include "game/scenes/menu/quest/QuestStandIns.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/opening/HandOver.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/Dialog.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Menu {

namespace QuestSelectPartyContentsUI {

engine::Node* createLayoutNode() {
    using Page = QuestSelectPartyContents;
    // Registers the generated frames, the button's btn_008_normal.png among them, so it has to run
    // before anything here or in the party pages asks for them by name.
    registerQuestPageStandIns();
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});

    auto* backdrop = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    backdrop->setPreferredSize({700, 470});
    backdrop->setPosition(360, 560);
    root->addChild(backdrop, 0, Page::kBackdropTag);

    auto* names = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    names->setPreferredSize({660, 120});
    names->setPosition(360, 880);
    root->addChild(names, 1, Page::kNameBaseTag);
    // Both labels are children of the names pane, so their positions count from it: x 330 is half
    // of its 660 width. They start empty, and initContents fills them in. Tags 1 and 2 need to be
    // unique only among the pane's children.
    for (const auto& [tag, y, size] :
         {std::tuple{Page::kDungeonNameTag, 84.0f, 26.0f}, std::tuple{Page::kStageNameTag, 38.0f, 32.0f}}) {
        engine::Label* label = engine::Label::createWithTTF("", FriendPageFlow::kFont, size);
        label->enableShadow({0, 0, 0, 255}, {1, -4});
        label->setPosition(330, y);
        names->addChild(label, 0, tag);
    }

    auto* container = engine::Node::create();
    root->addChild(container, 2, Page::kContainerTag);

    engine::ControlButton* start =
        Keltra::Dialog::createButton("btn_008_normal.png", FriendPageFlow::kFont, "挑戦する", 34);
    start->setPosition(360, 250);
    root->addChild(start, 3, Page::kButtonTag);
    return root;
}

}  // namespace QuestSelectPartyContentsUI

namespace {

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

}  // namespace

// The layout must exist before the rest of the set-up, which looks up the button, the container
// and the labels by tag. The candidate ids are not used on this page; they are kept for
// getBackContents.
void QuestSelectPartyContents::initContents(int dungeonId, int stageId, int helperUserId,
                                            std::vector<int> candidateIds) {
    mDungeonId = dungeonId;
    mStageId = stageId;
    mHelperUserId = helperUserId;
    mCandidateIds = std::move(candidateIds);
    mLayout = QuestSelectPartyContentsUI::createLayoutNode();
    addChild(mLayout);
    FriendPageFlow::onTap(static_cast<engine::ControlButton*>(mLayout->getChildByTag(kButtonTag)),
                          [this] { onTapChallenge(); });

    // A helper not among the records shows no leader (the blank helper slot, no friend skill).
    const Data::UserFriendInfo* helper = user().getUserFriendInfo(helperUserId);
    const int helperLeaderId = helper && helper->getZelvakInfo() ? helper->getZelvakInfo()->getId() : -1;
    std::vector<engine::Layer*> pages;
    for (const auto& party : user().getUserPartyInfoList()) {
        QuestParty* page = QuestParty::create(party->getPartyId(), helperLeaderId, this);
        if (!page) continue;
        // The tag is how onIconLongTapped tells the helper's icon from the player's own.
        if (ZelvakIcon* icon = page->getFriendZelvakIcon()) icon->setTag(kHelperIconTag);
        mPartyPages.push_back(page);
        pages.push_back(page);
    }
    // Without a control, getPageScrollView gives null, and a start then ends in the failure dialog
    // instead of a request.
    if (PageControlView* control = PageControlView::create(pages)) {
        PageScrollView* view = control->getPageScrollView();
        // Party ids count from 1 and pages from 0, so party 3 opens page 2.
        view->changePage(user().getPartyId() - 1);
        control->reloadNavigation();
        view->setTouchBounds(kTouchLower, kTouchUpper);
        mLayout->getChildByTag(kContainerTag)->addChild(control, 0, kPageControlTag);
    }

    engine::Node* names = mLayout->getChildByTag(kNameBaseTag);
    // An unknown dungeon or stage leaves its name blank; the stage is looked up only once its
    // dungeon is found.
    const Data::DungeonInfo* dungeon = Data::Helper::getDungeonInfo(dungeonId);
    const Data::StageInfo* stage = dungeon ? dungeon->getStageInfo(stageId) : nullptr;
    static_cast<engine::Label*>(names->getChildByTag(kDungeonNameTag))
        ->setString(dungeon ? dungeon->getName() : "");
    static_cast<engine::Label*>(names->getChildByTag(kStageNameTag))
        ->setString(stage ? stage->getName() : "");
}

PageControlView* QuestSelectPartyContents::pageControl() const {
    // Null before initContents has built the layout, and also when no page control was added.
    return mLayout ? static_cast<PageControlView*>(
                         mLayout->getChildByTag(kContainerTag)->getChildByTag(kPageControlTag))
                   : nullptr;
}

PageScrollView* QuestSelectPartyContents::getPageScrollView() const {
    PageControlView* control = pageControl();
    return control ? control->getPageScrollView() : nullptr;
}

ContentsArea* QuestSelectPartyContents::getBackContents() {
    // Hands back the same candidates this page was given, so the helper choice can be rebuilt with
    // them.
    return QuestFriendContents::create(mDungeonId, mStageId, mCandidateIds);
}

void QuestSelectPartyContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mLayout->getChildByTag(kNameBaseTag), mLayout->getChildByTag(kContainerTag),
                        mLayout->getChildByTag(kButtonTag)},
                       direction, duration, kStairsStep, true);
}

void QuestSelectPartyContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mLayout->getChildByTag(kNameBaseTag), mLayout->getChildByTag(kContainerTag),
                        mLayout->getChildByTag(kButtonTag)},
                       direction, duration, kStairsStep, false, {mLayout->getChildByTag(kBackdropTag)});
}

void QuestSelectPartyContents::onIconLongTapped(ZelvakIcon* icon) {
    PageScrollView* view = getPageScrollView();
    // Plain taps arrive here too through onIconTapped, so a touch that is part of a page swipe
    // must not open a status scene.
    if (!icon || !view || view->isDragged() || !view->isJust()) return;
    // The first argument of pushStatusScene depends on the second: a user id for the helper's
    // leader, a user zelvak id for the player's own. The helper is therefore settled by tag before
    // the cast below. An id of -1, no helper or an empty slot, opens nothing.
    if (icon->getTag() == kHelperIconTag) {
        if (mHelperUserId != -1) pushStatusScene(mHelperUserId, kStatusSceneFriendLeader, 1);
        return;
    }
    auto* own = dynamic_cast<UserZelvakIcon*>(icon);
    if (!own || own->getUserZelvakId() == -1) return;
    pushStatusScene(own->getUserZelvakId(), kStatusSceneOwn, 1);
}

void QuestSelectPartyContents::onTapChallenge() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    if (!requireNetwork()) return;
    startAPI();
}

void QuestSelectPartyContents::startAPI() {
    // A second tap while the quest is being started must not start another.
    if (mStarting) return;
    PageScrollView* view = getPageScrollView();
    const auto& parties = user().getUserPartyInfoList();
    // The page index doubles as the index into the party list. With three parties 0 to 2 pass; a
    // missing view gives -1 and is turned away before the flag is set, so the button still works.
    const int index = view ? view->getCurrentPageIndex() : -1;
    if (index < 0 || index >= static_cast<int>(parties.size())) {
        showAPIFailDialog(true, nullptr, nullptr);
        return;
    }
    const int partyId = parties[static_cast<std::size_t>(index)]->getPartyId();
    if (!requestStarted(API::QuestStage::getInstance()->request(this, kStartTag, mDungeonId, mStageId,
                                                                partyId, mHelperUserId)))
        return;
    // Set only once the request is really under way; set any earlier, a refused start would leave
    // the button dead. It stays set after a success, until the battle takes over or startBattle
    // gives up.
    mStarting = true;
    Platform::showIndicator();
}

void QuestSelectPartyContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    // The music is stopped here and not in startBattle, which may run many times while it waits.
    Keltra::SoundManager::getInstance()->stopBGMWithFade(kMusicFadeSeconds, false);
    startBattle();
}

bool QuestSelectPartyContents::replaceSceneWithBattle() {
    using Opening::HandOver;
    using Opening::HandOverTarget;
    return Keltra::TransitionSupport::replaceScene<HandOver, engine::TransitionFade>(
        kBattleFadeSeconds, HandOverTarget::QuestBattle);
}

void QuestSelectPartyContents::startBattle() {
    // False has two causes, told apart below: with no TransitionSupport instance a scene change is
    // still running and the try is repeated; with one, the battle itself failed.
    if (replaceSceneWithBattle()) return;
    // The quest is started on the server and stored here: wait for the running scene change to end.
    if (!Keltra::TransitionSupport::getInstance()) {
        // Each try books at most one more, so the wait lasts as long as the scene change does. The
        // flag and the indicator stay on meanwhile, and a tap cannot send a second request.
        scheduleOnce([this](float) { startBattle(); }, 0.0f, "startBattle");
        return;
    }
    // The battle could not be built: give the page back; the next start resumes the stored quest.
    mStarting = false;
    Platform::hideIndicator();
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOff();
    showAPIFailDialog(true, nullptr, nullptr);
}

void QuestSelectPartyContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    // Cleared before the failure is handled, so the player can press the button again afterwards.
    mStarting = false;
    Platform::hideIndicator();
    failRequest(response);
}

}  // namespace Fenwaro::Scenes::Menu
