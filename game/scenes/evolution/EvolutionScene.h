#pragma once

#include <string>

#include "engine/layout/LayoutOwner.h"
#include "engine/layout/NodeLoader.h"
#include "game/scenes/gacha/GetZelvakLayer.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncWithLayoutTemplate.h"

namespace Fenwaro::Scenes::Evolution {

class EvolutionScene;
using EvolutionSceneLoader =
    engine::layout::CustomNodeLoader<EvolutionScene, engine::layout::NodeKind::Layer>;

// The evolution played out after the server accepted it: the materials gather into the old creature,
// thunder falls, and the new creature is revealed on the reveal card; once the player has seen it the
// menu opens again on the evolution base choice. Its node tree and timeline come from its layout file;
// it replaces the menu and is replaced by a new one.
class EvolutionScene : public Keltra::BaseScene,
                       public Keltra::CreateFuncWithLayoutTemplate<EvolutionScene, EvolutionSceneLoader>,
                       public engine::layout::SelectorResolver,
                       public Gacha::GetZelvakLayerListener {
public:
    // Layout children.
    static constexpr int kMaterialHolderTag = 0;
    static constexpr int kZelvakHolderTag = 1;
    static constexpr int kEffectHolderTag = 2;
    static constexpr int kOfudaTag = 3;
    // Children added here.
    static constexpr int kFlashTag = 10;
    static constexpr int kSmokeTag = 11;
    static constexpr int kRevealTag = 20;
    static constexpr float kFlashSeconds = 0.3f;
    static constexpr float kSmokeScale = 2;
    // The menu's evolution base choice.
    static constexpr int kMenuEntrance = 5;

    static std::string getLayoutClassName() { return "EvolutionScene"; }

    // Null when the layout, the evolved creature or the old creature's picture cannot be resolved.
    static engine::Scene* createScene(int oldZelvakId, int newUserZelvakId);

    virtual bool initSceneWithArgs(int oldZelvakId, int newUserZelvakId);

    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override;
    void onGetZelvakAnimationFinished() override;

    void onAnimCallback_onGatherMaterialToBase(engine::Node* sender);
    void onAnimCallback_onBeganFallThunder(engine::Node* sender);
    void onAnimCallback_onShowZelvak(engine::Node* sender);

    int getOldZelvakId() const { return mOldZelvakId; }
    int getNewUserZelvakId() const { return mNewUserZelvakId; }
    Gacha::GetZelvakLayer* getRevealLayer() const;

private:
    void transitionToMenuScene();

    int mOldZelvakId = -1;
    int mNewUserZelvakId = -1;
};

}  // namespace Fenwaro::Scenes::Evolution
