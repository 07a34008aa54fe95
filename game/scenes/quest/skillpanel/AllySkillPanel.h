#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace Fenwaro::Scenes::Quest {

// What the skill panel shows of one party creature. Filled from the owned creature's record (its
// name, level, elements, races, skill and leader skill); the descriptions come from the skill master data.
struct AllySkillPanelInfo {
    std::string name;
    int level = 1;
    std::vector<int> elements;
    std::vector<int> races;
    int skillId = 0;  // 0 or less: no skill
    std::string skillName;
    int skillTurns = 0;
    int bossSkillId = 0;  // 0 or less: no leader skill
    std::string bossSkillName;
};

// The panel a long press on a party icon shows until the finger lifts: the creature's name and level,
// element and races, its skill with its turns and, for the leader, its leader skill. Works over the
// battle layout's panel node (hidden, its text area at child path 1-1); the battle scene owns both.
class AllySkillPanel {
public:
    static constexpr float kFadeSeconds = 0.25f;

    // `onShown` runs each time the panel comes up (the scene hides its target marker then).
    explicit AllySkillPanel(engine::Node* panel, std::function<void()> onShown = {});

    // False for no creature or while the panel is up; otherwise fills it and fades it in.
    bool showAllySkillInfo(const AllySkillPanelInfo* ally, bool leaderSlot);
    // Fades the panel out, then hides it.
    void hideAllySkillInfo();
    bool isShown() const { return mShown; }

    static const char* elementIconFrame(int element);
    // Race codes 0-3 (human, animal, mononoke, material); "" for none (4) or an unknown code.
    static const char* raceIconFrame(int race);

private:
    engine::Node* part(int tag) const;
    engine::Node* mPanel;  // the scene's; outlives this
    std::function<void()> mOnShown;
    bool mShown = false;
};

}  // namespace Fenwaro::Scenes::Quest
