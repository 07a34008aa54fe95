/*
 * Plays the tutorial's draw in the normal gacha scene and replaces the way out of it. Leaving
 * frees the two gacha atlases, fades a black cover in and then asks for the tutorial menu,
 * retrying until the change is accepted.
 */
#include "game/scenes/tutorial/menu/TutorialGachaScene.h"

#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/gacha/GachaStandIns.h"
#include "game/scenes/gacha/VortexLayer.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

constexpr const char* kFriendGachaAtlas = "texture/friend_gacha_scene.plist";
constexpr const char* kRareGachaAtlas = "texture/rare_gacha_scene.plist";
constexpr int kCoverZ = 10000;

struct TutorialMenu {
    static engine::Scene* createScene() { return MenuScene::createScene(); }
};

}  // namespace

engine::Scene* GachaScene::createScene(const std::vector<int>& results, const std::vector<int>& discoveries) {
    Gacha::registerGachaStandIns();
    return CreateFuncWithLayoutTemplate::createScene<GachaScene, GachaSceneLoader>(results, discoveries);
}

void GachaScene::transitionToMenuScene() {
    // The flag is never cleared, so a second request cannot add another cover or start a second
    // fade.
    if (mIsReturning) return;
    mIsReturning = true;
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile(kFriendGachaAtlas);
    frames.removeSpriteFramesFromFile(kRareGachaAtlas);
    // Starts at opacity 0 and sits at a high z order, so the fade covers the scene's content
    // before the menu is requested.
    engine::Sprite* cover = Keltra::createCoverSprite(engine::Color3B::black(), 0);
    addChild(cover, kCoverZ);
    cover->runAction(engine::Sequence::create({
        engine::FadeIn::create(kCoverSeconds),
        engine::CallFunc::create([this] { replaceWithTutorialMenu(); }),
    }));
}

void GachaScene::replaceWithTutorialMenu() {
    if (Keltra::TransitionSupport::replaceScene<TutorialMenu>()) return;
    // The draw is already the player's: never stay on the black cover. A closed guard opens with the end
    // of the running transition; a menu that cannot be made is offered again.
    if (!Keltra::TransitionSupport::getInstance()) {
        // A delay of 0 retries on a coming frame, and each retry lands here again while the guard
        // stays closed. The dialog below is left for a menu that failed to build with the guard
        // open.
        scheduleOnce([this](float) { replaceWithTutorialMenu(); }, 0, "retryMenu");
        return;
    }
    showAPIFailDialog(true, nullptr, [this] { replaceWithTutorialMenu(); });
}

}  // namespace Fenwaro::Scenes::Tutorial
