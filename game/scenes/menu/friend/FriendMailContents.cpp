/*
 * Runs the mail page: it creates the three views and the button bar, switches between them, and
 * carries out what the rows ask for. A row's answer arrives through a listener method and becomes
 * a request; its success reloads the user data, rebuilds the views and then shows a message. Tap
 * blocks cover both requests and view switches, and mSwitching keeps a second switch from starting
 * during the first. initContents must run before refreshView and the animations, as they need the
 * bar it creates.
 */
#include "game/scenes/menu/friend/FriendMailContents.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/friend/FriendTopContents.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

namespace {

// Tags sent with the requests, by which the success handler tells the answers apart.
constexpr int kReadTag = 0;
constexpr int kAcceptTag = 1;
constexpr int kDeleteTag = 2;
constexpr const char* kBoxFullMessage = "ゼルバクボックスがいっぱいです。ボックスを拡張する等してください。";
constexpr const char* kTickerWarning = "※注意：メールは１００通を越えると古い順に消去されます！ ";
constexpr const char* kTickerText = "運営からのメール確認や友達登録の承諾をすることが出来ます";

}  // namespace

FriendMailContents::~FriendMailContents() {
    // The bar may outlive the page (a page dropped without leaving, or the scene going down around
    // both): its buttons must not call it. Removing it here could change the scene's children while the
    // scene is releasing them.
    if (mButtonLayer) mButtonLayer->clearCallback();
}

void FriendMailContents::initContents(int view) {
    // A view outside 0 to 2 falls back to operator mail, so that mCurrentView matches a child tag;
    // 3, for example, becomes 0.
    if (view < OperatorMail || view > History) {
        engine::log(engine::LogLevel::Warning,
                    "mail page: no view " + std::to_string(view) + ", showing operator mail");
        view = OperatorMail;
    }
    mCurrentView = view;
    // Taken after the fallback and left alone by later switches, so going back depends on how the
    // page was opened, not on the view last shown.
    mOpenedOnOperatorMail = view == OperatorMail;

    mButtonLayer = FriendMailButtonLayer::create([this](int tapped) { onTapView(tapped); });
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    mButtonLayer->setPosition(visible.width / 2, kButtonLayerY);
    // The bar becomes a child of the scene, not of this page, so it doesn't go away with the page
    // and destructContents has to remove it.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(mButtonLayer.get(), 1);

    // The last argument is the child tag by which getViewLayer finds a view, so it must equal the
    // LayerType value.
    addChild(FriendMailOperatorLayer::create(this), 0, OperatorMail);
    addChild(FriendMailAcceptLayer::create(this), 0, FriendApproval);
    addChild(FriendMailHistoryLayer::create(), 0, History);
    refreshView();
}

void FriendMailContents::destructContents() {
    if (mButtonLayer) mButtonLayer->removeFromParent();
    // Leaving mid-switch stops the delayed release with the page's actions.
    if (mHoldsTapBlock) FriendPageFlow::blockTaps(this, false);
    mHoldsTapBlock = false;
}

// Null when no child has that tag or the child is no mail view, which is why callers test the
// result.
FriendMailBaseLayer* FriendMailContents::getViewLayer(int view) const {
    return dynamic_cast<FriendMailBaseLayer*>(getChildByTag(view));
}

ContentsArea* FriendMailContents::getBackContents() {
    if (mOpenedOnOperatorMail) return createContents<HomeTopContents>();
    return FriendTopContents::create();
}

void FriendMailContents::refreshView() {
    for (int view = OperatorMail; view <= History; ++view)
        if (FriendMailBaseLayer* layer = getViewLayer(view)) {
            if (view == mCurrentView)
                layer->refreshView();
            else
                layer->reloadData();
        }
    // Read after the loop, since the request badge is the number of ids the approval view has just
    // listed.
    FriendMailBaseLayer* approvals = getViewLayer(FriendApproval);
    mButtonLayer->setBadgeValue(FriendMailOperatorLayer::getUnreadMailCount(),
                                approvals ? approvals->getCellCount() : 0);
}

void FriendMailContents::onTapView(int view) {
    if (mSwitching || view == mCurrentView) return;
    runActionTapBlockOn(view, true);
}

// Slides the chosen view in and the others out, holding the menu's taps for kSwitchSeconds.
// onTapView calls it with the sound; the enter animation calls it silently for the view that is
// already current, to reuse the slide.
void FriendMailContents::runActionTapBlockOn(int view, bool withSound) {
    if (withSound) Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    mCurrentView = view;
    mSwitching = true;
    FriendPageFlow::blockTaps(this, true);
    mHoldsTapBlock = true;
    for (int i = OperatorMail; i <= History; ++i)
        if (FriendMailBaseLayer* layer = getViewLayer(i))
            layer->runEnterExitAnimation(ContentsChangeDirection::Forward, i == view);
    mButtonLayer->setSelected(view);
    // Runs on the page's own actions, so leaving early drops this step; mHoldsTapBlock is then
    // still true and tells destructContents to release the block.
    FriendPageFlow::runLater(this, kSwitchSeconds, [this] {
        FriendPageFlow::blockTaps(this, false);
        mHoldsTapBlock = false;
        mSwitching = false;
    });
}

// The other views are hidden first, because runActionTapBlockOn also plays their slide out, which
// must not be seen as the page opens. They become visible again once the duration is over, ready
// for later switches.
void FriendMailContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    for (int i = OperatorMail; i <= History; ++i)
        if (FriendMailBaseLayer* layer = getViewLayer(i)) layer->setVisible(i == mCurrentView);
    mButtonLayer->setSelected(mCurrentView);
    runStairsAnimation({mButtonLayer.get()}, direction, duration, TableContentsBase::kStairsStep, true);
    runActionTapBlockOn(mCurrentView, false);
    FriendPageFlow::runLater(this, duration, [this] {
        for (int i = OperatorMail; i <= History; ++i)
            if (FriendMailBaseLayer* layer = getViewLayer(i)) layer->setVisible(true);
        mSwitching = false;
    });
}

void FriendMailContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    // Makes onTapView ignore the bar's buttons while the page slides out.
    mSwitching = true;
    runStairsAnimation({mButtonLayer.get()}, direction, duration, TableContentsBase::kStairsStep, false);
    if (FriendMailBaseLayer* layer = getViewLayer(mCurrentView))
        layer->runEnterExitAnimation(direction, false);
}

engine::Node* FriendMailContents::getContentsInfoNode() {
    auto* node = engine::Node::create();
    engine::Label* warning = engine::Label::createWithTTF(kTickerWarning, FriendPageFlow::kFont, 22);
    warning->setColor({255, 0, 0});
    warning->setAnchorPoint({0, 0.5f});
    engine::Label* text = engine::Label::createWithTTF(kTickerText, FriendPageFlow::kFont, 22);
    text->setAnchorPoint({0, 0.5f});
    const float height = std::max(warning->getContentSize().height, text->getContentSize().height);
    warning->setPosition(0, height / 2);
    // The second label starts where the red one ends, so the two read as one line; widths of 500
    // and 300 would give a node 800 wide.
    text->setPosition(warning->getContentSize().width, height / 2);
    node->addChild(warning);
    node->addChild(text);
    node->setContentSize({warning->getContentSize().width + text->getContentSize().width, height});
    return node;
}

void FriendMailContents::onFriendMailOperatorReceiveButtonPushed(int mailId) {
    const auto* mirror = Data::Server::UserDataManager::getInstance();
    const auto* mail = mirror->getOperatorMailInfo(mailId);
    if (!mail) return;
    // Box space matters only for a mail whose Zelvak id isn't -1. With a limit of 50 and 50
    // already held, the message appears and no request is sent.
    if (mail->getZelvakId() != -1 &&
        static_cast<int>(mirror->getUserZelvakInfoList().size()) >= mirror->getMaxZelvakBox()) {
        FriendPageFlow::showMessage(kBoxFullMessage);
        return;
    }
    startAPIMailRead(mailId);
}

void FriendMailContents::onFriendMailOperatorDeleteButtonPushed(int mailId) {
    startAPIMailDelete(mailId);
}

void FriendMailContents::onFriendMailAcceptButtonPushed(int mailId, bool accept) {
    startAPIFriendAccept(mailId, accept);
}

void FriendMailContents::startAPIMailRead(int mailId) {
    if (FriendPageFlow::networkLost()) return;
    FriendPageFlow::requestStarted(this, API::MailRead::getInstance()->request(this, kReadTag, mailId));
}

void FriendMailContents::startAPIFriendAccept(int mailId, bool accept) {
    if (FriendPageFlow::networkLost()) return;
    // Kept until the answer comes, because the success handler picks its message by this flag and
    // the tag alone doesn't tell acceptance from refusal.
    mAccepting = accept;
    FriendPageFlow::requestStarted(
        this, API::FriendsAccept::getInstance()->request(this, kAcceptTag, mailId, accept));
}

void FriendMailContents::startAPIMailDelete(int mailId) {
    if (FriendPageFlow::networkLost()) return;
    FriendPageFlow::requestStarted(this, API::MailDelete::getInstance()->request(this, kDeleteTag, mailId));
}

void FriendMailContents::onAPIRequestSucceeded(int tag, engine::HttpResponse*) {
    const char* message = nullptr;
    switch (tag) {
        case kReadTag:
            message = "受け取りました！";
            break;
        case kAcceptTag:
            // What the player chose, even when the server added no friend.
            message = mAccepting ? "承認しました。" : "拒否しました。";
            break;
        case kDeleteTag:
            message = "削除しました。";
            break;
        // An unknown tag returns before the unblock, so it changes neither taps nor views.
        default:
            return;
    }
    FriendPageFlow::blockTaps(this, false);
    if (MenuFrameInterface* frame = getMenuFrame()) frame->reloadUserData();
    refreshView();
    // The lambda copies only the pointer, which stays valid after this method returns because the
    // messages are string literals.
    FriendPageFlow::runLater(this, FriendPageFlow::kMessageDelaySeconds,
                             [message] { FriendPageFlow::showMessage(message); });
}

void FriendMailContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    FriendPageFlow::requestFailed(this, response);
}

void FriendMailContents::onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) {
    // The re-login dialog needs the taps the request blocked.
    FriendPageFlow::blockTaps(this, false);
    ContentsArea::onAPIRequestAuthFailed(tag, response);
}

}  // namespace Fenwaro::Scenes::Menu
