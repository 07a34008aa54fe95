#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/scenes/quest/help/HelpAcquiredDialog.h"
#include "game/scenes/quest/help/HelpOptionDialog.h"

namespace Fenwaro::Scenes::Quest {

// What the help menu asks of the battle scene: giving up, and carrying on once the menu has gone.
class HelpDialogLayerListener {
public:
    virtual ~HelpDialogLayerListener() = default;
    virtual void onHelpGiveUp() {}
    // The menu has faded out: the scene resumes its view and the battle.
    virtual void onHelpDialogHidden() {}
};

// The battle's pause menu: a dim layer and a column with the dungeon, stage and battle, and the
// buttons for the sound options, the items gained so far, giving up and going back. Owned by the
// battle scene (Z 9), with its two dialogs as its own children above it; built in code.
class HelpDialogLayer final : public engine::Layer {
public:
    enum Tag : int { Dim = 1, Column = 2 };
    enum ColumnTag : int {
        DungeonName = 1,
        StageName = 2,
        BattleText = 3,
        OptionButton = 4,
        AcquiredButton = 5,
        GiveUpButton = 6,
        BackButton = 7
    };
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kDimOpacity = 160;

    // The listener is not owned and may be null; the factory makes the talisman pictures.
    static HelpDialogLayer* create(HelpDialogLayerListener* listener,
                                   HelpAcquiredDialog::TalismanIconFactory factory = {});
    [[nodiscard]] bool initWithListener(HelpDialogLayerListener* listener,
                                        HelpAcquiredDialog::TalismanIconFactory factory);

    void setListener(HelpDialogLayerListener* listener) { mListener = listener; }

    // Shows the menu swallowing touches; the dim layer and the column fade in over 0.3 s.
    void show();
    // Fades the menu out; its buttons stop acting at once. The listener hears when it is gone (0.55 s).
    void hide();
    // The buttons act only between show and hide.
    bool isActive() const { return mActive; }

    void setDungeonStageName(const std::string& dungeon, const std::string& stage);
    // "バトル %2d / %2d" on the menu and the gained-items page.
    void setupHelpMapInfo(int current, int count);
    void setupHelpAcquiredInfo(int coins, int experience, const std::vector<int>& ofudaZelvakIds) {
        mAcquired->setupHelpAcquiredInfo(coins, experience, ofudaZelvakIds);
    }

    // Touches go to the menu alone while it swallows; the same flag again changes nothing.
    void setSuppressTap(bool swallow);
    bool isSuppressingTap() const { return mSwallow; }

    engine::Node* getColumn() const { return mColumn.get(); }
    engine::ControlButton* getButton(ColumnTag tag) const;
    HelpOptionDialog* getOptionDialog() const { return mOption.get(); }
    HelpAcquiredDialog* getAcquiredDialog() const { return mAcquired.get(); }

private:
    friend struct engine::RefFactory;
    HelpDialogLayer() = default;
    void addButton(ColumnTag tag, const char* title, float y, std::function<void()> action);

    HelpDialogLayerListener* mListener = nullptr;
    engine::RefPtr<engine::LayerColor> mDim;
    engine::RefPtr<engine::Layer> mColumn;
    engine::RefPtr<HelpOptionDialog> mOption;
    engine::RefPtr<HelpAcquiredDialog> mAcquired;
    engine::EventListenerTouchOneByOne* mTouch = nullptr;
    bool mSwallow = false;
    bool mActive = false;
};

}  // namespace Fenwaro::Scenes::Quest
