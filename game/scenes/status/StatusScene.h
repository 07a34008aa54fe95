#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/NodeLoader.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncWithLayoutTemplate.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Fenwaro::Data {
class ZelvakBaseInfo;
class UserZelvakInfo;
}  // namespace Fenwaro::Data

namespace Fenwaro::Scenes {
class ZelvakIcon;
}

namespace Fenwaro::Scenes::Status {

// What the identifier given to the status scene names, and what is shown of it.
enum SceneType : int {
    MasterMax = 0,       // a species at its maximum
    MasterLevelOne = 1,  // a species at level 1; the third value is the skill level
    UserZelvak = 2,      // an owned creature, by its owned id
    FriendLeader = 3,    // the leader of a friend or helper, by user id
};

class StatusScene;
using StatusSceneLoader = engine::layout::CustomNodeLoader<StatusScene, engine::layout::NodeKind::Layer>;

// The full-screen detail view of one creature (picture, number, name, rarity, cost, element, race,
// level, stats, skill and boss skill), read from its layout file and pushed over the scene that shows
// it. It pops itself once, on its back button or the back key.
class StatusScene : public Keltra::BaseScene,
                    public Keltra::CreateFuncWithLayoutTemplate<StatusScene, StatusSceneLoader>,
                    public engine::layout::SelectorResolver {
public:
    static constexpr float kPushFadeSeconds = 0.3f;

    static std::string getLayoutClassName() { return "StatusScene"; }

    // Null when the layout, the id or the creature's art cannot be resolved.
    static engine::Scene* createScene(int identifier, int sceneType, int value = 1);
    // Pushes the scene of that creature over the running one with a fade, through the transition guard.
    // False (nothing pushed) while the guard is closed or when the scene cannot be made.
    static bool pushStatusScene(int identifier, int sceneType, int value = 1);

    virtual bool initSceneWithArgs(int identifier, int sceneType, int value);

    void backScene();
    void onTapBackButton(engine::Ref* sender, engine::ControlEvent event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    ControlHandler onResolveControlSelector(const std::string& name) override;

    int getZelvakId() const { return mZelvakId; }
    ZelvakIcon* getZelvakIcon() const { return mZelvakIcon.get(); }
    engine::Sprite* getZelvakSprite() const { return mZelvakSprite.get(); }
    bool isBackedOut() const { return mIsBackedOut; }

    // The layout node at a tag path below the scene ("1/5/1/2"), or null.
    engine::Node* nodeAt(const std::string& path) const;

private:
    int resolveZelvakId(int identifier, int sceneType) const;
    void initLabelSetting();
    bool initZelvakSprites(int zelvakId);
    bool initCommon(int zelvakId);
    void initZelvakBaseInfo(const Data::ZelvakBaseInfo& zelvak);
    void initZelvakBaseInfoLevelOne(const Data::ZelvakBaseInfo& zelvak, int skillLevel);
    void initUserZelvakInfo(const Data::UserZelvakInfo& zelvak, bool isFriend);
    void setFigures(const std::string& level, int maxLevel, const std::string& next, int hp, int attack,
                    int recovery, const std::string& skillLevel, int skillTurns);
    void setText(const std::string& path, const std::string& text) const;

    int mZelvakId = -1;
    engine::RefPtr<ZelvakIcon> mZelvakIcon;
    engine::RefPtr<engine::Sprite> mZelvakSprite;
    bool mIsBackedOut = false;
};

}  // namespace Fenwaro::Scenes::Status
