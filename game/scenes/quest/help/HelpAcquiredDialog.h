#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Quest {

// The battle help menu's gained-items page: the dungeon and stage, the battle, the experience and money
// gained so far and up to ten talismans. A node wrapped in a Keltra::NodeDialog, owned by HelpDialogLayer.
class HelpAcquiredDialog final : public engine::Node {
public:
    enum Tag : int { Panel = 1, IconLayer = 10, Notice = 99, Back = 20 };
    static constexpr int kIconCount = 10;
    static constexpr int kColumns = 5;
    static constexpr float kIconSide = 110;
    static constexpr float kShowSeconds = 0.2f;

    // The picture of a creature's talisman. The creature icon widget's talisman form takes its place
    // once it is in the tree; until then a stand-in picture is used.
    using TalismanIconFactory = std::function<engine::Node*(int creatureId)>;

    static HelpAcquiredDialog* create(TalismanIconFactory factory = {});
    [[nodiscard]] bool initWithFactory(TalismanIconFactory factory);

    void setDungeonStageName(const std::string& dungeon, const std::string& stage);
    void setBattleText(const std::string& text);
    // Shows a talisman for each creature id in order, the first ten only; hides the notice when there is one.
    void setupHelpAcquiredInfo(int coins, int experience, const std::vector<int>& ofudaZelvakIds);

    void open();
    Keltra::NodeDialog* getDialog() const { return mDialog; }
    // The icon layer (tag 1-10) with its ten slots (tags 0-9) and the notice (tag 99).
    engine::Node* getIconLayer() const { return mIcons.get(); }
    const std::string& getCoinText() const { return mCoins->getString(); }
    const std::string& getExperienceText() const { return mExperience->getString(); }

private:
    friend struct engine::RefFactory;
    HelpAcquiredDialog() = default;
    void close();

    TalismanIconFactory mFactory;
    Keltra::NodeDialog* mDialog = nullptr;  // holds this node as its child
    engine::RefPtr<engine::Node> mIcons;
    engine::RefPtr<engine::Label> mDungeon, mStage, mBattle, mCoins, mExperience;
};

}  // namespace Fenwaro::Scenes::Quest
