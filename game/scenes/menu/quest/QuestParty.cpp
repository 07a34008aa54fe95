/*
 * Shows a party before a quest as one row of icons, boss, four members and helper, above the boss
 * skills of the boss and the helper. The work has two stages: the layout first creates empty
 * tagged slots and labels, then initWithParty fills them from the user's own creatures and, for
 * the helper, from master data. The icon getters read the slots back by the same tags and take the
 * first child, so a slot is meant to hold one icon at most.
 */
#include "game/scenes/menu/quest/QuestParty.h"

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/quest/QuestStandIns.h"

namespace Fenwaro::Scenes::Menu {

namespace QuestPartyUI {

namespace {

constexpr float kIconY = 690;
// Places the boss at x = 70 and the members at 185, 300, 415 and 530.
constexpr float kIconStep = 115;

engine::Node* base(engine::Node* parent, engine::Vec2 at, int tag) {
    auto* node = engine::Node::create();
    node->setPosition(at);
    parent->addChild(node, 1, tag);
    return node;
}

engine::Label* text(engine::Node* parent, const std::string& s, float size, engine::Vec2 at, int tag) {
    engine::Label* label = FriendPageFlow::createLabel(s, size, true);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// Drawn at order 0, so the icons and texts added at order 1 lie on top whatever the order of
// creation.
void pane(engine::Node* parent, const char* frame, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    parent->addChild(sprite, 0);
}

}  // namespace

// Page coordinates are the window's: the row of icons, then the two skill blocks below it.
engine::Node* createLayoutNode() {
    registerQuestPageStandIns();
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});
    pane(root, "pane_quest_party_003.png", {360, kIconY});
    pane(root, "pane_quest_party_004.png", {360, 560});
    pane(root, "pane_quest_party_005.png", {360, 430});
    pane(root, "pane_quest_party_006.png", {590, kIconY + 75});
    base(root, {70, kIconY}, QuestParty::kBossBaseTag);
    // The container sits at the origin, so the member slots inside it can use the same page
    // coordinates as the boss and helper slots.
    engine::Node* members = base(root, {0, 0}, QuestParty::kMembersTag);
    for (int i = 0; i < 4; ++i)
        base(members, {70 + kIconStep * static_cast<float>(i + 1), kIconY},
             QuestParty::kFirstMemberSlotTag + i);
    // Comes to x = 655, ten units more than an even step, which sets the helper apart from the
    // player's own party.
    base(root, {70 + kIconStep * 5 + 10, kIconY}, QuestParty::kHelperBaseTag);
    text(root, "ボス妖術：", 24, {40, 590}, 0);
    // Created empty and filled by tag later; if the boss or helper is not found, the text stays
    // blank.
    text(root, "", 24, {180, 590}, QuestParty::kBossSkillNameTag);
    text(root, "", 20, {60, 545}, QuestParty::kBossSkillTextTag);
    text(root, "友ボス妖術：", 24, {40, 460}, 0);
    text(root, "", 24, {200, 460}, QuestParty::kHelperSkillNameTag);
    text(root, "", 20, {60, 415}, QuestParty::kHelperSkillTextTag);
    return root;
}

}  // namespace QuestPartyUI

namespace {

void setText(engine::Node* layout, int tag, const std::string& s) {
    // The cast is unchecked and the result is used at once, so the tag must name a label directly
    // under the layout.
    static_cast<engine::Label*>(layout->getChildByTag(tag))->setString(s);
}

void addIcon(engine::Node* slot, ZelvakIcon* icon, ZelvakIconTapListener* listener) {
    // A null icon leaves the slot without children, which the getters then report as null.
    if (!icon) return;
    icon->setTapListener(listener);
    slot->addChild(icon);
}

}  // namespace

QuestParty* QuestParty::create(int partyId, int helperLeaderId, ZelvakIconTapListener* listener) {
    return engine::createWithInit<QuestParty>(
        [&](QuestParty& p) { return p.initWithParty(partyId, helperLeaderId, listener); });
}

// The two ids are of different kinds: partyId selects one of the user's parties, while
// helperLeaderId is looked up in master data.
bool QuestParty::initWithParty(int partyId, int helperLeaderId, ZelvakIconTapListener* listener) {
    if (!Layer::init()) return false;
    mPartyId = partyId;
    setContentSize({720, 1280});
    mLayout = QuestPartyUI::createLayoutNode();
    addChild(mLayout);

    const auto& user = *Data::Server::UserDataManager::getInstance();
    const auto& skills = *Data::Local::SkillDataManager::getInstance();
    const Data::UserPartyInfo* party = user.getUserPartyInfo(partyId);
    // A missing party gives -1 for the boss and, below, for each member, so the layer is still
    // built instead of failing.
    const int bossId = party ? party->getBossZelvakId() : -1;
    if (const Data::UserZelvakInfo* boss = user.getUserZelvakInfo(bossId)) {
        setText(mLayout, kBossSkillNameTag, boss->getBossSkillName());
        setText(mLayout, kBossSkillTextTag, skills.getBossSkillDescription(boss->getBossSkillId()));
    }
    // The helper's creature belongs to another player, so its skill comes from the master record.
    // Its icon is added in this branch too, so an unknown id leaves both the texts and the slot
    // empty.
    if (const Data::ZelvakBaseInfo* helper =
            Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(helperLeaderId)) {
        setText(mLayout, kHelperSkillNameTag, helper->getBossSkillName());
        setText(mLayout, kHelperSkillTextTag, skills.getBossSkillDescription(helper->getBossSkillId()));
        addIcon(mLayout->getChildByTag(kHelperBaseTag), ZelvakIcon::createWithZelvakID(helperLeaderId),
                listener);
    }
    // Outside the boss check above, so an icon is requested even when no boss was found and bossId
    // is -1.
    addIcon(mLayout->getChildByTag(kBossBaseTag), UserZelvakIcon::createWithUserZelvakID(bossId), listener);
    engine::Node* members = mLayout->getChildByTag(kMembersTag);
    for (int i = 0; i < 4; ++i) {
        const int memberId = party ? party->getMemberZelvakId(i) : -1;
        UserZelvakIcon* icon = UserZelvakIcon::createWithUserZelvakID(memberId);
        // A member the mirror no longer holds shows as the empty slot.
        if (!icon) icon = UserZelvakIcon::createWithUserZelvakID(-1);
        addIcon(members->getChildByTag(kFirstMemberSlotTag + i), icon, listener);
    }
    return true;
}

ZelvakIcon* QuestParty::getFriendZelvakIcon() const {
    engine::Node* base = mLayout->getChildByTag(kHelperBaseTag);
    // The dynamic cast gives null if the first child is some other kind of node.
    return base->getChildren().empty() ? nullptr : dynamic_cast<ZelvakIcon*>(base->getChildren().front());
}

UserZelvakIcon* QuestParty::getBossIcon() const {
    engine::Node* base = mLayout->getChildByTag(kBossBaseTag);
    return base->getChildren().empty() ? nullptr : dynamic_cast<UserZelvakIcon*>(base->getChildren().front());
}

UserZelvakIcon* QuestParty::getMemberIcon(int slot) const {
    // Slots run from 0 to 3; the check keeps the tag sum below from naming a slot that does not
    // exist, whose null node would then be used.
    if (slot < 0 || slot > 3) return nullptr;
    engine::Node* base = mLayout->getChildByTag(kMembersTag)->getChildByTag(kFirstMemberSlotTag + slot);
    return base->getChildren().empty() ? nullptr : dynamic_cast<UserZelvakIcon*>(base->getChildren().front());
}

}  // namespace Fenwaro::Scenes::Menu
