/*
 * Runs a scripted battle on top of the normal quest scene: it installs itself as the controller of
 * the board and the world, then lays a guide overlay over both. Subclasses answer the hooks with
 * the helpers here, which pause the battle behind a message or guide one swipe. Positions pass
 * through world space, because beads, overlay and scene each have their own coordinates. The
 * overlay is optional, so the helpers that draw on it return early without it. Delayed callbacks
 * hold a counted reference to the scene where they need it later.
 */
#include "game/scenes/tutorial/TutorialQuestScene.h"

#include "engine/base/ProcessState.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/quest/puzzle/Drop.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/world/World.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

TutorialQuestScene::MenuFactory& menuFactory() {
    static TutorialQuestScene::MenuFactory factory;
    // A test's fresh world starts without the tutorial menu.
    [[maybe_unused]] static const bool registered = [] {
        // Registered on the first access, so a factory that was set is cleared by the next reset.
        engine::ProcessState::registerReset("tutorial-menu-factory", [] { factory = nullptr; });
        return true;
    }();
    return factory;
}

// The tutorial menu, for the transition guard.
struct TutorialMenu {
    // Without a factory this yields null, so no scene is made and the battle stays on screen.
    static engine::Scene* createScene() { return menuFactory() ? menuFactory()() : nullptr; }
};

}  // namespace

void TutorialQuestScene::setMenuSceneFactory(MenuFactory factory) {
    menuFactory() = std::move(factory);
}

int TutorialQuestScene::battleIndex() {
    return Data::Local::QuestProgressDataManager::getInstance()->getCurBattle();
}

int TutorialQuestScene::starterElement() {
    return Data::Server::UserDataManager::getInstance()->getAttributeId();
}

bool TutorialQuestScene::initSceneWithArgs(bool scripted) {
    // The base goes first because the board and world fetched below belong to it; if it fails, the
    // stored progress is left alone.
    if (!QuestScene::initSceneWithArgs(scripted)) return false;
    mSupport = SupportLayer::create();
    if (mSupport) {
        mSupport->setContentSize(getContentSize());
        mSupport->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // The scene's child list keeps the overlay alive; mSupport is only a plain pointer to it.
        addChild(mSupport);
    }
    if (Quest::PuzzleLayer* board = getPuzzleLayer()) board->setController(this);
    if (Quest::World* world = getWorld()) world->setController(this);
    // Runs with the overlay and both controllers in place, so a subclass may use them. The
    // progress is saved last, once the battle is ready.
    setUpTutorial();
    Data::Local::PreferenceManager::getInstance()->saveTutorialProgressFlag(progressOnSetUp());
    return true;
}

// Deliberately empty: the override keeps key releases from reaching the base scene's handling.
void TutorialQuestScene::onKeyReleased(engine::KeyCode, engine::Event*) {}

void TutorialQuestScene::onTapBack() {
    finishQuest();
}

void TutorialQuestScene::finishQuest() {
    // Straight into the tutorial menu, without a transition.
    (void)Keltra::TransitionSupport::replaceScene<TutorialMenu>();
}

void TutorialQuestScene::showContinueDialog() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Keeps the scene alive until the dialog is answered and the animation has ended.
    engine::RefPtr<TutorialQuestScene> self(this);
    showMessageDialog({win.width / 2, win.height * 0.35f}, "コンティニュー",
                      "残念！ 負けてしまったね。\n\n今回は特別に、\nコンティニューさせてあげる！", [self] {
                          // Free: no stones, no request; full HP and a fresh board.
                          self->runHideGameOverAnimation([self] {
                              if (Quest::World* world = self->getWorld()) world->restart();
                          });
                      });
}

engine::Vec2 TutorialQuestScene::getDropPos(int column, int row) const {
    Quest::PuzzleLayer* board = getPuzzleLayer();
    const engine::Node* drop = board ? board->getDrop(column, row) : nullptr;
    if (!drop || !drop->getParent()) return {0, 0};
    const engine::Rect box = drop->getBoundingBox();
    // The bounding box is in the parent's coordinates, so the parent does the conversion, not the
    // bead.
    return drop->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

// On the first ask `shown` is false, so the caller gets Waiting and the battle holds. OK sets the
// flag and puts World on `next`; when the hook is asked again, the early return lets `next`
// through. `shown` is kept by address past this call, so it must be a member of this scene or
// something that lives as long, never a local.
TutorialQuestScene::BattleSequence TutorialQuestScene::pauseWithMessage(bool& shown, BattleSequence next,
                                                                        const std::string& text,
                                                                        std::function<void()> closed,
                                                                        bool markOnShow) {
    if (shown) return next;
    engine::RefPtr<TutorialQuestScene> self(this);
    bool* flag = &shown;
    // Uses the same delay as the message. OK later sets the flag again, which changes nothing.
    if (markOnShow) Keltra::delayExecution(kMessageDelay, [self, flag] { *flag = true; });
    showMessageLater(text, [self, flag, next, closed] {
        *flag = true;
        if (closed) closed();
        if (Quest::World* world = self->getWorld()) world->setBattleState(next);
    });
    return Quest::Waiting;
}

void TutorialQuestScene::showMessageLater(const std::string& text, std::function<void()> closed) {
    Keltra::delayExecution(kMessageDelay, [text, closed] {
        // Read when the delay ends, so the dialog is centred in the window as it is then.
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        showMessageDialog({win.width / 2, win.height / 2}, "", text, closed);
    });
}

void TutorialQuestScene::showGuideMessage(const std::string& text) {
    if (!mSupport) return;
    const engine::Size size = getContentSize();
    mSupport->setMessageBox(
        mSupport->convertToNodeSpace(convertToWorldSpace({size.width * 0.5f, size.height * 0.75f})), text);
    mSupport->showMessageBox(0.25f);
}

// `path` holds board cells as (column, row), not points. The board gets the cells as they are,
// while the finger and spotlights get converted centres.
void TutorialQuestScene::showSwipeGuide(const std::vector<engine::Vec2>& path, const std::string& text,
                                        float fingerFade) {
    if (!mSupport) return;
    // Clears the previous turn's guide at once, so its spotlights, arrow and finger do not mix
    // with the new ones.
    mSupport->resetAll(0);
    if (Quest::PuzzleLayer* board = getPuzzleLayer()) board->setSwipeDropsRestriction(path);
    // The overlay draws in its own points; the cells' centres are found in the world's.
    std::vector<engine::Vec2> points;
    for (const engine::Vec2& cell : path) {
        const engine::Vec2 p =
            mSupport->convertToNodeSpace(getDropPos(static_cast<int>(cell.x), static_cast<int>(cell.y)));
        points.push_back(p);
        mSupport->setSpotlight(p, 50);
    }
    mSupport->enableShadow(0.25f);
    mSupport->startFinger(points, fingerFade);
    showGuideMessage(text);
}

// Counts the current run and checks it at each change of element and at the end. Elements
// 1,1,1,2,2,2 pass with two runs of three; 1,1,2 fails at the change with a run of 2, and
// 1,1,1,2,2 fails at the end.
bool TutorialQuestScene::canChain(const std::vector<engine::Vec2>& path) const {
    Quest::PuzzleLayer* board = getPuzzleLayer();
    if (!board || path.empty()) return false;
    int run = 0;
    Quest::Element previous = Quest::kElementNone;
    for (const engine::Vec2& cell : path) {
        const Quest::Drop* drop = board->getDrop(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (!drop) return false;
        if (drop->getElement() == previous) {
            ++run;
            continue;
        }
        // The chain turns to another element only after three of one.
        if (run > 0 && run < 3) return false;
        previous = drop->getElement();
        run = 1;
    }
    return run >= 3;
}

engine::Rect TutorialQuestScene::worldBox(const engine::Node* node) {
    if (!node || !node->getParent()) return {};
    const engine::Rect box = node->getBoundingBox();
    // Only the origin is converted; the size stays in the parent's units, so the result relies on
    // unscaled ancestors.
    return {node->getParent()->convertToWorldSpace(box.origin), box.size};
}

void TutorialQuestScene::showArrowAt(engine::Node* anchor, float dx) {
    if (!mSupport) return;
    // Comes before the anchor check, so a null or detached anchor simply removes the current
    // arrow.
    mSupport->finishArrow(0);
    if (!anchor || !anchor->getParent()) return;
    const engine::Rect box = worldBox(anchor);
    mSupport->startArrow(mSupport->convertToNodeSpace({box.midX() + dx, box.midY()}), 0.25f);
}

}  // namespace Fenwaro::Scenes::Tutorial
