#pragma once

namespace Fenwaro::Scenes::Menu {

// What the quest result's animation tells the page that shows it, step by step.
class QuestResultAnimationLayerListener {
public:
    virtual void onQuestResultAnimationTapAll() = 0;
    virtual void onQuestResultAnimationChangeGaugeValue(float ratio) = 0;
    virtual void onQuestResultAnimationLevelUp(int level) = 0;
    virtual void onQuestResultAnimationDungeonFirstClear() = 0;
    virtual void onQuestResultAnimationOfudaToZelvak(int userZelvakId, bool isNew) = 0;
    virtual void onQuestResultAnimationFinishOfudaToZelvak() = 0;

protected:
    virtual ~QuestResultAnimationLayerListener() = default;
};

}  // namespace Fenwaro::Scenes::Menu
