#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace Fenwaro::Scenes::Quest {

// One slot of the party panel, 110 x 150 and placed by its centre: the creature icon, the skill-turn
// pane (or the ready pane once the skill can be used) with the slot's glow and blink, and the attack
// value with the element mark. Animation operations return the seconds the battle should wait; a blank
// slot (not the helper's, no creature) answers 0 and changes nothing.
class PartyZelvakIcon : public engine::Layer {
public:
    static constexpr float kWidth = 110;
    static constexpr float kHeight = 150;
    // The action tag of the icon's scale, the flash's blink and the glow's pulse.
    static constexpr int kActionTag = 1;

    static PartyZelvakIcon* createWithZelvakID(int userZelvakId, bool helper);
    bool initWithZelvakID(int userZelvakId, bool helper);

    // t 0 sets the label at once (returns 0); t < 0 means 0.3.
    float setAttackWithAnimation(int value, float duration, bool withoutJump);
    float resetAttackWithAnimation(float duration);
    // t < 0 means 0.25. Returns t, or t + 0.3 when the skill becomes ready; 0 when it already was.
    float setSkillTurnWithAnimation(int turns, float duration);
    float resetSkillTurnWithAnimation(float duration);
    float runChangeSkillTurn(float duration, bool ready);
    void setAbleExertSkillEffectAnimation(bool on);
    void runScaleAnimation(float duration, float scale);
    // 0 while a blink is running.
    float runBlinkAnimation(float duration);
    float runDamageAnimation(float duration);

    bool isBlank() const { return !mHelper && mZelvakId == -1; }
    int getZelvakId() const { return mZelvakId; }
    bool isHelper() const { return mHelper; }
    bool hasSkill() const { return mHasSkill; }
    int getAttack() const { return mAttack; }
    int getSkillTurn() const { return mSkillTurn; }
    int getElement() const { return mElement; }

    ZelvakIcon* getIcon() const { return mIcon.get(); }
    engine::Sprite* getTurnPane() const { return mTurnPane.get(); }
    QuestNumericLabel* getTurnLabel() const { return mTurnLabel.get(); }
    engine::Sprite* getReadyPane() const { return mReadyPane.get(); }
    engine::LayerColor* getGlow() const { return mGlow.get(); }
    engine::LayerColor* getFlash() const { return mFlash.get(); }
    QuestNumericLabel* getAttackLabel() const { return mAttackLabel.get(); }
    engine::Sprite* getElementMark() const { return mElementMark.get(); }
    engine::Sprite* getAttackPane() const { return mAttackPane.get(); }

    static const char* elementMarkFrame(int element);

    PartyZelvakIcon() = default;

private:
    void initZelvakInfo(int userZelvakId, bool helper);
    bool initZelvakIcon();
    bool initAttackLabel();

    int mZelvakId = -1;
    int mMasterId = -1;
    bool mHelper = false;
    bool mHasSkill = false;
    int mAttack = 0;
    int mSkillTurn = 0;
    int mElement = 6;

    engine::RefPtr<ZelvakIcon> mIcon;
    engine::RefPtr<engine::Sprite> mTurnPane;
    engine::RefPtr<QuestNumericLabel> mTurnLabel;
    engine::RefPtr<engine::Sprite> mReadyPane;
    engine::RefPtr<engine::LayerColor> mGlow;
    engine::RefPtr<engine::LayerColor> mFlash;
    engine::RefPtr<QuestNumericLabel> mAttackLabel;
    engine::RefPtr<engine::Sprite> mElementMark;
    engine::RefPtr<engine::Sprite> mAttackPane;
};

}  // namespace Fenwaro::Scenes::Quest
