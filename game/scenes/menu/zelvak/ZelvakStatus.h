#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
}

namespace Fenwaro::Scenes {
class UserZelvakIcon;
class ZelvakIconTapListener;
}  // namespace Fenwaro::Scenes

namespace Fenwaro::Scenes::Menu {

// One slot of a party page: the creature's icon (the empty slot for -1) over its level, cost, HP,
// attack and recovery.
class ZelvakStatus : public engine::Layer {
public:
    enum Tag : int { IconTag = 0, LevelTag = 1, CostTag = 2, HpTag = 3, AttackTag = 4, RecoverTag = 5 };

    static ZelvakStatus* create(int userZelvakId, bool boss, ZelvakIconTapListener* listener);
    bool initWithStatus(int userZelvakId, bool boss, ZelvakIconTapListener* listener);

    // Shows that owned creature, or the empty slot for -1 (or an id not owned).
    void changeStatus(int userZelvakId, bool boss);

    UserZelvakIcon* getIcon() const;
    engine::LabelBMFont* getLabel(Tag tag) const;

    ZelvakStatus() = default;
};

}  // namespace Fenwaro::Scenes::Menu
