/*
 * Fills a ready-made panel node with one creature's data and fades it in and out. Child nodes are
 * found by numeric tag on each call, and the small helpers pass over a missing node or one of
 * another type, so a layout lacking a part loses only that part. mShown ties show and hide
 * together: a second show is refused until a hide has cleared it.
 */
#include "game/scenes/quest/skillpanel/AllySkillPanel.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/SkillDataManager.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

namespace {
// The text area sits at child path 1-1 of the panel.
constexpr int kTextFrame = 1;
constexpr int kTextArea = 1;
enum CreaturePart : int {
    NameLabel = 1,
    ElementCaption = 2,
    RaceCaption = 3,
    ElementIcon = 4,
    RaceIcon1 = 5,
    RaceIcon2 = 6
};
constexpr int kSkillPart = 2;
constexpr int kLeaderPart = 3;
enum SkillPart : int { SkillName = 2, TurnCaption = 3, Turns = 4, SkillDescription = 5 };
enum LeaderPart : int { LeaderName = 2, LeaderDescription = 3 };
constexpr const char* kNone = "なし";
constexpr const char* kTransparent = "transparent1x1.png";

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}
void setFrame(engine::Node* node, const char* frame) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setSpriteFrame(std::string(frame));
}
// Passing null through lets lookups be chained: if one level is absent, the deeper lookups give
// null too, and the setters then do nothing.
engine::Node* child(engine::Node* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}
void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}
}  // namespace

AllySkillPanel::AllySkillPanel(engine::Node* panel, std::function<void()> onShown)
    : mPanel(panel), mOnShown(std::move(onShown)) {}

const char* AllySkillPanel::elementIconFrame(int element) {
    static constexpr const char* kFrames[] = {"icon_small_003.png", "icon_small_004.png",
                                              "icon_small_005.png", "icon_small_006.png",
                                              "icon_small_007.png"};
    return element >= 0 && element < 5 ? kFrames[element] : kTransparent;
}

const char* AllySkillPanel::raceIconFrame(int race) {
    // One mapping with the creature status screen: by the race codes of the master data.
    static constexpr const char* kFrames[] = {"icon_small_008.png", "icon_small_010.png",
                                              "icon_small_009.png", "icon_small_011.png"};
    return race >= 0 && race < 4 ? kFrames[race] : "";
}

engine::Node* AllySkillPanel::part(int tag) const {
    return child(child(child(mPanel, kTextFrame), kTextArea), tag);
}

bool AllySkillPanel::showAllySkillInfo(const AllySkillPanelInfo* ally, bool leaderSlot) {
    if (!ally || mShown || !mPanel) return false;
    mShown = true;
    // The name is text, never a format.
    setText(part(NameLabel), ally->name + " (レベル " + std::to_string(ally->level) + ")");
    // Only the first element has an icon. An empty list becomes -1, which elementIconFrame turns
    // into the transparent frame, so no icon from the previous creature remains.
    setFrame(part(ElementIcon), elementIconFrame(ally->elements.empty() ? -1 : ally->elements.front()));
    for (int i = 0; i < 2; ++i) {
        engine::Node* icon = part(RaceIcon1 + i);
        const char* frame = static_cast<std::size_t>(i) < ally->races.size()
                                ? raceIconFrame(ally->races[static_cast<std::size_t>(i)])
                                : "";
        // A race icon without a frame is hidden rather than given an empty frame name. With races
        // {2}, the first icon shows icon_small_009.png and the second is hidden.
        setShown(icon, *frame != '\0');
        if (*frame) setFrame(icon, frame);
    }

    engine::Node* skill = part(kSkillPart);
    const bool hasSkill = ally->skillId > 0;
    setText(child(skill, SkillName), hasSkill ? ally->skillName : kNone);
    setText(child(skill, SkillDescription),
            hasSkill ? Data::Local::SkillDataManager::getInstance()->getSkillInfo(ally->skillId).mDescription
                     : "");
    // The turns text is written even without a skill, as the label is hidden just below in that
    // case.
    setText(child(skill, Turns), std::to_string(ally->skillTurns));
    setShown(child(skill, TurnCaption), hasSkill);
    setShown(child(skill, Turns), hasSkill);

    engine::Node* leader = part(kLeaderPart);
    setShown(leader, leaderSlot);
    if (leaderSlot) {
        const bool hasLeader = ally->bossSkillId > 0;
        setText(child(leader, LeaderName), hasLeader ? ally->bossSkillName : kNone);
        setText(child(leader, LeaderDescription),
                hasLeader
                    ? Data::Local::SkillDataManager::getInstance()->getBossSkillDescription(ally->bossSkillId)
                    : "");
    }

    // hideAllySkillInfo clears mShown at once, so a new show can arrive while the old fade-out is
    // still running. Its actions are stopped first, or its ending would hide the panel again.
    // Opacity then goes to 0 so that the fade-in starts from nothing whatever state the old fade
    // left.
    Keltra::stopAllActionsRecursively(mPanel);
    mPanel->setVisible(true);
    Keltra::setOpacityRecursive(mPanel, 0);
    Keltra::runFadeInWithChildren(mPanel, kFadeSeconds);
    if (mOnShown) mOnShown();
    return true;
}

void AllySkillPanel::hideAllySkillInfo() {
    if (!mPanel) return;
    mShown = false;
    // The callback holds the panel pointer and not this object, so it needs only the panel to be
    // alive when the fade ends.
    Keltra::runFadeOutWithChildren(mPanel, kFadeSeconds, [panel = mPanel] { panel->setVisible(false); });
}

}  // namespace Fenwaro::Scenes::Quest
