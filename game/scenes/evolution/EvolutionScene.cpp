/*
 * Plays an evolution as a scene driven by its layout's timeline. initSceneWithArgs checks the
 * evolved creature and fills the layout's tagged nodes; after that the timeline calls back by
 * name, through onResolveCallFuncSelector, to play sounds, add the effects and open the reveal
 * card. The scene then waits for the card to report its end. That report and a card that cannot be
 * created both lead to transitionToMenuScene.
 */
#include "game/scenes/evolution/EvolutionScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/TextureAtlases.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/evolution/MaterialZelvakManager.h"
#include "game/scenes/evolution/MenuReturn.h"
#include "game/scenes/evolution/ZelvakLayerFactory.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/quest/effects/Effector.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Evolution {

engine::Scene* EvolutionScene::createScene(int oldZelvakId, int newUserZelvakId) {
    return CreateFuncWithLayoutTemplate::createScene<EvolutionScene, EvolutionSceneLoader>(oldZelvakId,
                                                                                           newUserZelvakId);
}

// The two ids are of different kinds: `oldZelvakId` is a master creature id, used for the rule and
// the picture, while `newUserZelvakId` names an owned creature. The evolved creature must
// therefore be in the user data before the scene is created.
bool EvolutionScene::initSceneWithArgs(int oldZelvakId, int newUserZelvakId) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
        ResourcesPath::TextureAtlas::CommonAnimation);
    mOldZelvakId = oldZelvakId;
    mNewUserZelvakId = newUserZelvakId;

    const Data::UserZelvakInfo* evolved =
        Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(newUserZelvakId);
    if (!evolved) {
        engine::log(engine::LogLevel::Error,
                    "evolution scene: no owned creature " + std::to_string(newUserZelvakId) + " to reveal");
        return false;
    }
    const Data::ZelvakEvolutionRequirementInfo* rule =
        Data::Local::ZelvakDataManager::getInstance()->getZelvakEvolutionRequirementInfo(oldZelvakId);
    static const std::vector<int> kNoMaterials;
    // A creature without an evolution rule is no failure: the empty list just leaves the slots
    // bare. A missing material holder does fail here, since setMaterials returns false for null.
    if (!MaterialZelvakManager::setMaterials(getChildByTag(kMaterialHolderTag),
                                             rule ? rule->getMaterialZelvakIds() : kNoMaterials))
        return false;

    engine::Node* holder = getChildByTag(kZelvakHolderTag);
    engine::Layer* glow = ZelvakLayerFactory::create(oldZelvakId);
    if (!holder || !glow) {
        engine::log(engine::LogLevel::Error,
                    "evolution scene: no picture of creature " + std::to_string(oldZelvakId));
        return false;
    }
    holder->addChild(glow);

    // The talisman is optional: a layout without it, or with another node type under the tag,
    // still opens. The rarity shown is that of the evolved creature, not the old one.
    if (auto* ofuda = dynamic_cast<engine::Sprite*>(getChildByTag(kOfudaTag)))
        ofuda->setSpriteFrame(Quest::Effector::ofudaFrameForRarity(evolved->getRarity()));
    return true;
}

// The strings must match the callback names in the layout exactly; any other name gives null.
EvolutionScene::CallFuncHandler EvolutionScene::onResolveCallFuncSelector(const std::string& name) {
    if (name == "onGatherMaterialToBase")
        return [this](engine::Node* sender) { onAnimCallback_onGatherMaterialToBase(sender); };
    if (name == "onBeganFallThunder")
        return [this](engine::Node* sender) { onAnimCallback_onBeganFallThunder(sender); };
    if (name == "onShowZelvak") return [this](engine::Node* sender) { onAnimCallback_onShowZelvak(sender); };
    return nullptr;
}

void EvolutionScene::onAnimCallback_onGatherMaterialToBase(engine::Node*) {
    playSE(ResourcesPath::SE::Fusion);
}

void EvolutionScene::onAnimCallback_onBeganFallThunder(engine::Node*) {
    engine::Node* effects = getChildByTag(kEffectHolderTag);
    if (!effects) return;
    const float x = engine::Director::getInstance()->getWinSize().width / 2;
    const float y = ZelvakLayerFactory::kFloorY;
    if (auto* flash = Particles::Gacha::Flash::create()) {
        flash->setTag(kFlashTag);
        flash->setPosition({x, y});
        effects->addChild(flash);
        // The callback holds its own reference, so the flash is still a live object after 0.3 s
        // even if the scene has dropped it by then.
        engine::RefPtr<engine::Node> held(flash);
        Keltra::delayExecution(kFlashSeconds, [held] { held->removeFromParent(); });
    }
    if (auto* smoke = Particles::Gacha::Smoke::create()) {
        smoke->setTag(kSmokeTag);
        smoke->setScale(kSmokeScale);
        smoke->setPosition({x, y});
        effects->addChild(smoke);
    }
    playSE(ResourcesPath::SE::FusionFlash);
}

void EvolutionScene::onAnimCallback_onShowZelvak(engine::Node*) {
    // A repeated callback while the card is up does nothing; the check finds the card by the tag
    // set below.
    if (getRevealLayer()) return;
    Gacha::GetZelvakLayer* reveal = Gacha::GetZelvakLayer::create(mNewUserZelvakId, true, this);
    // Without a card nothing would report the end of the animation, so the menu is opened at once
    // instead of leaving the scene waiting.
    if (!reveal) {
        transitionToMenuScene();
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    reveal->setPosition({origin.x + visible.width / 2, origin.y + visible.height / 2});
    reveal->setTag(kRevealTag);
    addChild(reveal, 10);
}

Gacha::GetZelvakLayer* EvolutionScene::getRevealLayer() const {
    return dynamic_cast<Gacha::GetZelvakLayer*>(getChildByTag(kRevealTag));
}

void EvolutionScene::onGetZelvakAnimationFinished() {
    transitionToMenuScene();
}

void EvolutionScene::transitionToMenuScene() {
    Keltra::TransitionSupport::replaceScene<MenuReturn>(kMenuEntrance, engine::ValueMap{});
}

}  // namespace Fenwaro::Scenes::Evolution
