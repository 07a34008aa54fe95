#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

namespace engine {
class ControlSlider;
class Label;
}  // namespace engine

namespace Fenwaro::Scenes::Menu {

class QuestResultAnimationLayerListener;

// The quest result's show: money and experience gained, the experience gauge filling level by level with
// a panel for each level reached, the first-clear present, and each talisman turning into the creature
// it brought. A tap anywhere ends it once everything has been shown.
class QuestResultAnimationLayer : public engine::Layer {
public:
    static constexpr int kResultBaseTag = 4;
    static constexpr int kZelvakBaseTag = 12;
    static constexpr int kNameBaseTag = 16;
    static constexpr int kBlackBgTag = 17;
    static constexpr int kLevelUpPanelTag = 19;
    static constexpr int kFirstClearPanelTag = 24;
    static constexpr int kWholeButtonTag = 50;
    // Inside the result base.
    static constexpr int kMoneyTag = 1;
    static constexpr int kMoneyIconTag = 2;
    static constexpr int kExpTag = 3;
    static constexpr int kGaugeBaseTag = 5;
    static constexpr int kRemainTag = 6;
    // Inside the name base and the level-up panel.
    static constexpr int kDungeonNameTag = 1;
    static constexpr int kStageNameTag = 2;
    static constexpr int kCostTag = 1;
    static constexpr int kStaminaTag = 2;
    static constexpr int kGaugeMaximum = 100;
    static constexpr float kStepSeconds = 0.008f;
    static constexpr float kSlide = 1200;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kPanelHoldSeconds = 1.2f;
    static constexpr float kPanelFadeSeconds = 0.3f;
    static constexpr float kTurnSeconds = 0.9f;
    static constexpr float kTapAllDelay = 0.2f;

    static QuestResultAnimationLayer* create(QuestResultAnimationLayerListener* listener, bool cleared);
    bool initWithListener(QuestResultAnimationLayerListener* listener, bool cleared);

    void startAction(std::vector<int> userZelvakIds, std::vector<int> discoveredZelvakIds, bool firstClear);
    void runActionGaugeIncrement();
    void runActionLevelUpLabel();
    virtual void runActionDungeonFirstClear();
    void runActionOfudaToZelvak();
    void onTapAll();

    // How many steps a segment from `value` to `target` takes, and where each step leaves the gauge: up
    // by one, never past the target.
    static int gaugeStepCount(float value, float target);
    static float nextGaugeValue(float value, float target);
    // The levels a result from `before` to `after` passes, ascending.
    static std::vector<int> levelsBetween(int before, int after);
    // Where talisman `index` stands inside the creature panel.
    static engine::Vec2 talismanPosition(int index);
    // For each new creature: whether it is the first of this result of a species just discovered.
    static std::vector<bool> newSpeciesFlags(const std::vector<int>& zelvakIds,
                                             const std::vector<int>& discovered);

    engine::Node* getBlackBg() const { return part(kBlackBgTag); }
    engine::Node* getNameBase() const { return part(kNameBaseTag); }
    engine::Node* getResultBase() const { return part(kResultBaseTag); }
    engine::Node* getZelvakBase() const { return part(kZelvakBaseTag); }
    engine::Node* getWholeButton() const { return part(kWholeButtonTag); }
    engine::Node* getLevelUpPanel() const { return part(kLevelUpPanelTag); }
    engine::Node* getFirstClearPanel() const { return part(kFirstClearPanelTag); }
    engine::ControlSlider* getGauge() const { return mGauge; }
    engine::Label* resultLabel(int tag) const;
    int getShownLevel() const { return mLevel; }
    bool isTapAllEnabled() const { return mTapAllEnabled; }

    void onEnter() override;
    void onExit() override;

    QuestResultAnimationLayer() = default;

protected:
    engine::Node* part(int tag) const;

private:
    void setRemaining(float gaugeValue);
    // Slides `panel` in from the right, then `shown`, a hold, a fade out and `after`.
    void runPanel(engine::Node* panel, std::function<void()> shown, std::function<void()> after);

    engine::Node* mLayout = nullptr;
    engine::ControlSlider* mGauge = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    QuestResultAnimationLayerListener* mListener = nullptr;
    int mLevel = 0;
    int mMoney = 0;
    int mExp = 0;
    bool mCleared = false;
    bool mTapAllEnabled = false;
    bool mFirstClear = false;
    std::vector<int> mLevelsToShow;
    std::vector<int> mUserZelvakIds;
    std::vector<int> mDiscoveredZelvakIds;
};

}  // namespace Fenwaro::Scenes::Menu
