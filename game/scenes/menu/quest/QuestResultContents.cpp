/*
 * Reports a finished quest to the server and, if it was won, plays the result before moving on to
 * the quest top page. The request goes out on entering; its answer supplies the new creatures, the
 * discoveries and the first-clear flag for the animation layer. That layer calls back step by
 * step, which updates the menu frame, opens the status scene for a new species and at the end may
 * offer the helper a friend request. The stored quest is removed once an answer has been handled,
 * while a failed report leaves it in place to be sent again.
 */
#include "game/scenes/menu/quest/QuestResultContents.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestHelperListManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"
#include "game/scenes/menu/quest/QuestResultAnimationLayer.h"
#include "game/scenes/menu/quest/QuestTopContents.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeDialog.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Menu {

namespace {

constexpr const char* kRetryMessage =
    "通信失敗しました。再通信しますか？再通信しない場合、クエストクリアのデータは無かったことになります。";
constexpr engine::Vec2 kCentre{360, 640};

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

void playSelect() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
}

// Returns a pointer into `map`, which must outlive it, or null when the key is missing or holds
// another type. A wrongly shaped answer therefore reads as an absent one.
const engine::ValueMap* mapAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == engine::Value::Type::Map
               ? &found->second.asValueMap()
               : nullptr;
}

const engine::ValueVector* vectorAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == engine::Value::Type::Vector
               ? &found->second.asValueVector()
               : nullptr;
}

// A value that is present but not a number counts as missing and gives the fallback.
int intAt(const engine::ValueMap& map, const char* key, int fallback) {
    const auto found = map.find(key);
    return found != map.end() && found->second.isNumber() ? found->second.asInt() : fallback;
}

}  // namespace

// The outcome and the helper's id are copied here because the stored quest is cleaned when the
// show starts, while both are still needed at its end.
void QuestResultContents::initContents() {
    mCleared = Data::Local::QuestProgressDataManager::getInstance()->mProgressFlag ==
               Data::Local::QuestProgressDataManager::Won;
    mLayer = QuestResultAnimationLayer::create(this, mCleared);
    addChild(mLayer);
    const auto* helper = Data::Server::QuestDataManager::getInstance()->getHelperInfo();
    mHelperUserId = helper ? helper->getUserId() : -1;
}

// A null layer is ignored and the current one stays. No listener is set here, so the new layer
// must already have one to report back.
void QuestResultContents::replaceAnimationLayer(QuestResultAnimationLayer* layer) {
    if (!layer) return;
    if (mLayer) mLayer->removeFromParent();
    mLayer = layer;
    addChild(mLayer);
}

void QuestResultContents::onEnter() {
    ContentsArea::onEnter();
    // The page is entered again when the status scene opened by the show is left. `mShown` is set
    // by then, so the quest is not reported twice.
    if (!mShown) startQuestResultAPI();
}

void QuestResultContents::onEnterTransitionDidFinish() {
    ContentsArea::onEnterTransitionDidFinish();
    // A show paused for the status scene goes on only when the transition back is over, so none of
    // its steps are lost behind it.
    if (mShown && mLayer) Keltra::resumeRecursively(mLayer);
}

void QuestResultContents::startQuestResultAPI() {
    const auto* quest = Data::Server::QuestDataManager::getInstance();
    std::vector<int> met = quest->getEncountZelvakIDs();
    // `std::unique` drops only neighbouring duplicates, hence the sort: 5, 3, 5 becomes 3, 5.
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    // A request that cannot be started leads to the same retry dialog as one that fails. The menu
    // is blocked only when a request is really under way.
    if (!API::QuestResult::getInstance()->request(this, kResultTag, quest->getStageChallengeId(), mCleared,
                                                  met)) {
        showFailDialogQuestResult();
        return;
    }
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOn();
}

void QuestResultContents::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    if (tag == kResultTag) {
        onAPIRequestSucceededQuestResult(tag, response);
        return;
    }
    if (tag != kFriendRequestTag) return;
    closeFriendRequestDialog([this] {
        // The strong reference lets the page outlive the message until it is dismissed.
        engine::RefPtr<QuestResultContents> self(this);
        showMessageDialog("", "申請完了しました。", [self] { self->finishQuestResultContents(); });
    });
}

void QuestResultContents::onAPIRequestSucceededQuestResult(int, engine::HttpResponse* response) {
    // A quest that was not won has no show: its data is removed and the page changes at once.
    if (!mCleared) {
        cleanupQuestData();
        changeToQuestTopContents();
        return;
    }
    // The pointers taken below lead into this local map and are valid only within this method.
    const engine::ValueMap body = API::convertResponseToValueMap(response);
    const engine::ValueMap* data = mapAt(body, "data");
    const engine::ValueMap* answerUser = data ? mapAt(*data, "user") : nullptr;
    std::vector<int> added, discovered;
    // Entries that are not maps or have no id are dropped one by one. If the lists are missing,
    // the show still runs, just without talismans.
    if (answerUser) {
        if (const engine::ValueVector* list = vectorAt(*answerUser, "add_user_zelvaks"))
            for (const engine::Value& entry : *list)
                if (entry.getType() == engine::Value::Type::Map)
                    if (const int id = intAt(entry.asValueMap(), "user_zelvak_id", -1); id != -1)
                        added.push_back(id);
        if (const engine::ValueVector* list = vectorAt(*answerUser, "add_zelvak_discoveries"))
            for (const engine::Value& entry : *list) {
                if (entry.getType() != engine::Value::Type::Map) continue;
                const engine::ValueMap& d = entry.asValueMap();
                const int id = intAt(d, "zelvak_id", -1);
                // A missing status reads as 0, so only entries that state 2 are taken.
                if (intAt(d, "status", 0) == 2 && id != -1) discovered.push_back(id);
            }
    }
    bool firstClear = false;
    if (data)
        if (const auto found = data->find("is_first_clear");
            found != data->end() && found->second.getType() == engine::Value::Type::Boolean)
            firstClear = found->second.asBool();
    mLayer->startAction(std::move(added), std::move(discovered), firstClear);
    if (MenuFrameInterface* frame = getMenuFrame()) {
        frame->tapBlockOff();
        frame->reloadUserDataForQuestResult();
    }
    // Removed only after the answer has arrived; until then a retry still needs the stored quest.
    cleanupQuestData();
}

void QuestResultContents::onAPIRequestFailed(int tag, engine::HttpResponse* response) {
    // The sync scene is tried only for maintenance or a version change, and takes precedence over
    // both dialogs. If it cannot be opened, the usual failure handling follows.
    if ((API::isMaintenance(response) || API::isVersionUp(response)) && replaceDataSyncScene()) return;
    if (tag == kResultTag) {
        showFailDialogQuestResult();
        return;
    }
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOff();
    // Once the failure is dismissed, the friend request is treated as declined, so the page can
    // still finish.
    showFailDialogFriendRequest(response, [this] { onTapNo(); });
}

void QuestResultContents::showFailDialogQuestResult() {
    engine::RefPtr<QuestResultContents> self(this);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRequestResultDelay), engine::CallFunc::create([self] {
             // The dialog answers for the page; the menu behind it stays usable.
             if (MenuFrameInterface* frame = self->getMenuFrame()) frame->tapBlockOff();
             // The quest stays stored either way: a later start reports it again.
             showYesNoDialog(
                 kCentre, "", kRetryMessage, [self] { self->startQuestResultAPI(); },
                 [self] { self->changeToQuestTopContents(); });
         })}));
}

void QuestResultContents::cleanupQuestData() {
    Data::Server::QuestDataManager::getInstance()->clean();
    Data::Server::QuestDataManager::getInstance()->removeInterruptionData();
    Data::Local::QuestProgressDataManager::getInstance()->removeInterruptionData();
    Data::Server::QuestHelperListManager::getInstance()->removeInterruptionData();
}

// Several callbacks can end up here; the flag is set before the change is requested, so only the
// first call has an effect.
void QuestResultContents::changeToQuestTopContents() {
    if (mLeft) return;
    mLeft = true;
    if (ContentsAreaManagerInterface* manager = getManager())
        manager->requestChangeContents(QuestTopContents::create(), ContentsChangeDirection::Forward, true);
}

void QuestResultContents::onQuestResultAnimationChangeGaugeValue(float ratio) {
    if (MenuFrameInterface* frame = getMenuFrame()) frame->reloadUserEXPGauge(ratio);
}

// The level is the one the show has reached, whereas the stamina comes straight from the user
// data.
void QuestResultContents::onQuestResultAnimationLevelUp(int level) {
    if (MenuFrameInterface* frame = getMenuFrame()) {
        frame->reloadUserLevel(level);
        frame->reloadUserStamina(user().getStamina());
    }
}

void QuestResultContents::onQuestResultAnimationDungeonFirstClear() {
    if (MenuFrameInterface* frame = getMenuFrame()) frame->reloadUserZelvakStone(user().getZelvakStones());
}

void QuestResultContents::onQuestResultAnimationOfudaToZelvak(int userZelvakId, bool isNew) {
    mShown = true;
    if (!isNew) return;
    // Paused before the push so that the next talisman does not turn while the status scene is
    // open; `onEnterTransitionDidFinish` resumes it.
    Keltra::pauseRecursively(mLayer);
    // The push sounds "Select" itself. A refused push must not leave the show paused.
    if (!pushStatusScene(userZelvakId, kStatusSceneOwn, 1)) Keltra::resumeRecursively(mLayer);
}

void QuestResultContents::onQuestResultAnimationFinishOfudaToZelvak() {
    const Data::UserFriendInfo* helper = user().getUserFriendInfo(mHelperUserId);
    // A helper without friend data, as with the id -1, cannot be asked, and one who is already a
    // friend need not be.
    if (!helper || helper->isFriend())
        finishQuestResultContents();
    else
        showFriendRequestDialog();
}

void QuestResultContents::showFriendRequestDialog() {
    const Data::UserFriendInfo* helper = user().getUserFriendInfo(mHelperUserId);
    // Looks the helper up again and refuses a second dialog while one is open.
    if (!helper || mDialog) return;
    mDialogLayer = FriendRequestDialogLayer::create(true);
    mDialogLayer->setUserFriendInfo(*helper);
    FriendPageFlow::onTap(mDialogLayer->getYesButton(), [this] { onTapYes(); });
    FriendPageFlow::onTap(mDialogLayer->getNoButton(), [this] { onTapNo(); });
    mDialog = Keltra::NodeDialog::createWithNode(mDialogLayer.get());
    mDialog->setPosition(kCentre);
    addChild(mDialog.get(), 20);
    mDialog->show(kDialogSeconds);
}

void QuestResultContents::onTapYes() {
    playSelect();
    startFriendRequestAPI();
}

void QuestResultContents::startFriendRequestAPI() {
    if (!API::FriendsRequest::getInstance()->request(this, kFriendRequestTag, mHelperUserId)) {
        // Nothing was sent, so no callback is passed: the friend dialog stays open and the player
        // can try again or decline. A failure after sending ends in `onTapNo` instead.
        showFailDialogFriendRequest(nullptr, nullptr);
        return;
    }
    // Disabled while the request is under way so that a second tap cannot send another; a failure
    // enables the buttons again.
    if (mDialogLayer) mDialogLayer->setButtonEnabled(false);
}

void QuestResultContents::onTapNo() {
    playSelect();
    closeFriendRequestDialog([this] { finishQuestResultContents(); });
}

// `then` runs in either case, at once if no dialog is open. Otherwise it comes last, after the
// hiding is over and both members are cleared, so whatever it opens finds no old dialog.
void QuestResultContents::closeFriendRequestDialog(std::function<void()> then) {
    if (!mDialog) {
        then();
        return;
    }
    engine::RefPtr<QuestResultContents> self(this);
    mDialog->hide(kDialogSeconds, [self, then = std::move(then)] {
        if (self->mDialog) self->mDialog->removeFromParent();
        self->mDialog = nullptr;
        self->mDialogLayer = nullptr;
        then();
    });
}

void QuestResultContents::showFailDialogFriendRequest(engine::HttpResponse* response,
                                                      std::function<void()> callback) {
    showAPIFailDialog(true, response, std::move(callback));
    if (mDialogLayer) mDialogLayer->setButtonEnabled(true);
}

void QuestResultContents::onQuestResultAnimationTapAll() {
    if (!mCleared) {
        changeToQuestTopContents();
        return;
    }
    auto* prefs = Data::Local::PreferenceManager::getInstance();
    const bool reviewed = prefs->getIsAlreadyReviewed();
    // The win is counted when the player leaves the result, and the new count is saved before it
    // is compared.
    const int wins = prefs->getBattleWinCount() + 1;
    prefs->saveBattleWinCount(wins);
    // The test is for equality, so a count past `kReviewWinCount` no longer brings up the
    // question.
    if (reviewed || wins != kReviewWinCount) {
        changeToQuestTopContents();
        return;
    }
    engine::RefPtr<QuestResultContents> self(this);
    showYesNoDialog(
        kCentre, "お願いします！", "面白かったら\nレビューしてくれると\nうれしいコン！\n", "レビュー",
        "しない",
        [self] {
            Data::Local::PreferenceManager::getInstance()->saveIsAlreadyReviewed(true);
            Platform::showReview();
            // Leaving is delayed after the review page is requested; declining leaves at once.
            self->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kReviewLeaveSeconds),
                 engine::CallFunc::create([self] { self->changeToQuestTopContents(); })}));
        },
        [self] { self->changeToQuestTopContents(); }, true, true);
}

// The background fades in place. After a loss the result base is simply hidden, as there is
// nothing to slide out.
void QuestResultContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    if (!mLayer) return;
    Keltra::runFadeOutWithChildren(mLayer->getBlackBg(), duration);
    if (!mCleared) {
        mLayer->getResultBase()->setVisible(false);
        return;
    }
    const ContentsChangeDirection opposite = direction == ContentsChangeDirection::Forward
                                                 ? ContentsChangeDirection::Back
                                                 : ContentsChangeDirection::Forward;
    // The panels leave as a staircase in the reverse of the given direction: a Forward change
    // moves them with Back.
    std::vector<engine::Node*> parts{mLayer->getNameBase(), mLayer->getResultBase(), mLayer->getZelvakBase()};
    runStairsAnimation(parts, opposite, duration, kStairsStep, false, parts);
}

}  // namespace Fenwaro::Scenes::Menu
