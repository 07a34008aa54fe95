// Reinforcing: the base choice, the material choice with its totals, and the preview with the request.
#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/api/CreatureEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/resources/FontNames.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Gauge.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/zelvak/ZelvakPageHelpers.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceBaseSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceMaterialSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakResultScenes.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

using namespace ZelvakPageHelpers;

namespace {

// Captions that are never looked up again keep the default tag -1. Texts that change later need a
// tag that is unique under their parent, because they are found by it.
engine::Node* addText(engine::Node* parent, const std::string& s, float size, engine::Vec2 at, int tag = -1) {
    engine::Label* label = Widgets::createLabel(s, size);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// A figure starts empty and is filled later through setLabelText, which finds it by its tag.
engine::Node* addFigure(engine::Node* parent, engine::Vec2 at, int tag) {
    engine::LabelBMFont* label = engine::LabelBMFont::create("", ResourcesPath::Font::Bitmap);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// Adds a button above the texts, at z 2 against their 1. The action moves into the handler and
// runs when a touch is released inside the button. The callers' actions capture a raw page
// pointer, so the page must live as long as the button can be pressed.
engine::ControlButton* addButton(engine::Node* parent, const char* frame, const char* text, engine::Size size,
                                 engine::Vec2 at, int tag, std::function<void()> action) {
    engine::ControlButton* b = Widgets::createButton(frame, text, 26, size);
    b->setPosition(at);
    b->addHandler(engine::ControlEvent::TouchUpInside,
                  [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
    parent->addChild(b, 2, tag);
    return b;
}

// Hands the menu over to a scene made elsewhere, through the transition guard.
struct MadeScene {
    static engine::Scene* createScene(const std::function<engine::Scene*()>& make) {
        return make ? make() : nullptr;
    }
};

}  // namespace

// --- base choice ---

void ZelvakReinforceBaseSelectContents::initContents() {
    if (ZelvakIconListView* grid = setGrid(ZelvakIconListView::UserAll, 20)) {
        grid->changeUseLabelInAllParty();
        grid->showLevel();
    }
}

void ZelvakReinforceBaseSelectContents::onZelvakIconTapped(ZelvakIcon* icon) {
    const int id = ownedIdOf(icon);
    // Blanks and other icons without an owned creature give -1 and lead nowhere.
    if (id < 0 || !getManager()) return;
    getManager()->requestChangeContents(ZelvakReinforceContents::create(id), ContentsChangeDirection::Forward,
                                        true);
}

void ZelvakReinforceBaseSelectContents::onZelvakIconLongTapped(ZelvakIcon* icon) {
    pushOwnedStatus(icon);
}

// --- material choice ---

int ZelvakReinforceMaterialSelectContents::totalMoneyOf(const std::vector<int>& materialIds) {
    // A level 10 creature at 100 per level and a level 3 one at 50 cost 1000 + 150 = 1150
    // together. An id that is no longer owned adds nothing.
    int total = 0;
    for (const int id : materialIds)
        if (const auto* z = user().getUserZelvakInfo(id))
            total += z->getLevel() * z->getInitialReinforceCostMoney();
    return total;
}

// A level 10 material worth 15 per level brings 150. If it shares element 3 with the base, that
// becomes 300 for a player whose attribute is 3 and 225 for any other player.
int ZelvakReinforceMaterialSelectContents::expOf(const std::vector<int>& baseElements,
                                                 const std::vector<Material>& materials, int attributeId) {
    const auto counts = [](int e) { return e != 5 && e != 6; };
    int total = 0;
    for (const Material& material : materials) {
        float multiplier = 1.0f;
        // The search ends at the first shared element, in the base's order, even if a later one
        // would give more. With base and material both {1, 2} and attribute 2, element 1 is found
        // first and the factor is 1.5, not 2.
        for (auto b = baseElements.begin(); b != baseElements.end() && multiplier == 1.0f; ++b) {
            if (!counts(*b)) continue;
            if (std::find(material.elements.begin(), material.elements.end(), *b) != material.elements.end())
                multiplier = *b == attributeId ? 2.0f : 1.5f;
        }
        // The cast drops the fraction in every round, so the sum can be lower than one rounded at
        // the end. Two materials worth 3 at factor 1.5 give 4, then 4 + 4.5 = 8.5, kept as 8,
        // where adding first would give 9.
        total = static_cast<int>(static_cast<float>(total) +
                                 static_cast<float>(material.level * material.initialExp) * multiplier);
    }
    return total;
}

// Gathers the figures from the user data and leaves the sum to expOf. An unknown base has no
// elements, so its materials count at factor 1; unknown materials are left out.
int ZelvakReinforceMaterialSelectContents::totalExpOf(int baseId, const std::vector<int>& materialIds) {
    const auto* base = user().getUserZelvakInfo(baseId);
    std::vector<Material> materials;
    for (const int id : materialIds)
        if (const auto* m = user().getUserZelvakInfo(id))
            materials.push_back({m->getLevel(), m->getInitialExp(), m->getElements()});
    return expOf(base ? base->getElements() : std::vector<int>{}, materials, user().getAttributeId());
}

void ZelvakReinforceMaterialSelectContents::initContents(int baseId, const std::vector<int>& chosenIds) {
    mBaseId = baseId;
    // The preview passes in the materials it already shows, so returning here continues the
    // earlier choice.
    mChosen = chosenIds;
    if (ZelvakIconListView* grid = setGrid(ZelvakIconListView::UserAll, 130)) {
        grid->changeUseLabelInAllParty();
        grid->showLevel();
        // The base gets a use label as well, to match onZelvakIconTapped, which refuses it as a
        // material.
        if (auto* base = dynamic_cast<UserZelvakIcon*>(grid->getIcon(baseId))) base->addUseLabel();
    }
    engine::Layer* layout = engine::Layer::create();
    layout->setContentSize({720, 1280});
    auto* bottom = engine::Sprite::createWithSpriteFrameName("pane_zelvik_006.png");
    bottom->setPosition(360, 220);
    layout->addChild(bottom, 0, BottomTag);
    const float w = bottom->getContentSize().width;
    // The captions need tags 2 to 4 because the loop further down finds them again to add the
    // shadow. Their places are shares of the panel's width.
    const std::tuple<const char*, int, float> captions[] = {
        {"必要なお金", 2, w * 0.15f}, {"得られる経験値", 3, w * 0.62f}, {"円", 4, w * 0.45f}};
    for (const auto& [s, tag, x] : captions)
        addText(bottom, s, 24, {x, 100}, tag);
    addFigure(bottom, {w * 0.32f, 100}, MoneyTag);
    addFigure(bottom, {w * 0.85f, 100}, ExpTag);
    for (const int tag : {2, 3, 4})
        static_cast<engine::Label*>(bottom->getChildByTag(tag))->enableShadow({0, 0, 0, 255}, {1, -2});
    addButton(bottom, "btn_008_normal.png", "クリア", {154, 56}, {w * 0.25f, 36}, 7, [this] {
        // The sound is played here because onTapClear plays none; onTapOK plays its own, so the OK
        // button below only calls it.
        playSelect();
        onTapClear();
    });
    addButton(bottom, "btn_008_normal.png", "ＯＫ", {154, 56}, {w * 0.75f, 36}, 8, [this] { onTapOK(); });
    // The panel has to be set before showTotals runs, which reaches the two figures through
    // getPanel.
    setPanel(layout, 2);
    badgeChoice(mChosen);
    showTotals();
}

void ZelvakReinforceMaterialSelectContents::showTotals() {
    // Without a panel the parent is null and setLabelText does nothing. The totals are padded to
    // five places, so 450 is shown after two spaces.
    engine::Node* bottom = getPanel() ? getPanel()->getChildByTag(BottomTag) : nullptr;
    setLabelText(bottom, MoneyTag, formatText("%5d", getTotalMoney()));
    setLabelText(bottom, ExpTag, formatText("%5d", getTotalExp()));
}

void ZelvakReinforceMaterialSelectContents::onZelvakIconTapped(ZelvakIcon* icon) {
    // A refused tap returns before the sound and leaves both the choice and its badges untouched.
    const int id = ownedIdOf(icon);
    // The base is not its own material, and party members are kept.
    if (id < 0 || id == mBaseId || user().isInEachParty(id)) return;
    playSelect();
    // All badges come off while the old choice is still in place and are put back from the new
    // one, so a creature that was just dropped does not keep its badge.
    clearBadges();
    // A second tap takes a creature out again. With five already chosen, a tap on a sixth leaves
    // the list as it is.
    if (const auto it = std::find(mChosen.begin(), mChosen.end(), id); it != mChosen.end())
        mChosen.erase(it);
    else if (static_cast<int>(mChosen.size()) < kMaxMaterials)
        mChosen.push_back(id);
    badgeChoice(mChosen);
    showTotals();
}

void ZelvakReinforceMaterialSelectContents::onZelvakIconLongTapped(ZelvakIcon* icon) {
    pushOwnedStatus(icon);
}

void ZelvakReinforceMaterialSelectContents::onTapClear() {
    // The badges are cleared before the list is emptied, the same order as in onZelvakIconTapped.
    clearBadges();
    mChosen.clear();
    showTotals();
}

void ZelvakReinforceMaterialSelectContents::onTapOK() {
    playSelect();
    if (!getManager()) return;
    // The totals travel with the ids because the preview shows and checks the money and experience
    // it is given and does not work them out again. An empty choice is passed on too;
    // onTapReinforce is what stops it.
    getManager()->requestChangeContents(
        ZelvakReinforceContents::create(mBaseId, mChosen, getTotalMoney(), getTotalExp()),
        ContentsChangeDirection::Back, false);
}

ContentsArea* ZelvakReinforceMaterialSelectContents::getBackContents() {
    // Leaving by the back button drops the choice: the preview opens with the base alone, while OK
    // carries the materials over.
    return ZelvakReinforceContents::create(mBaseId);
}

// --- preview layout ---

engine::Node* ZelvakReinforceContentsUI::createLayoutNode(ZelvakReinforceContents* owner) {
    // Builds the two panels with fixed captions and empty, tagged figures. No creature data is
    // read here; refreshAllView fills the figures in, so a new figure needs a tag here and a line
    // there.
    engine::Layer* root = engine::Layer::create();
    root->setContentSize({720, 1280});
    auto* base = engine::Sprite::createWithSpriteFrameName("pane_zelvik_001.png");
    base->setPosition(360, 800);
    root->addChild(base, 0, BaseBgTag);
    addText(base, "レベル", 26, {290, 310});
    addText(base, "レベル", 26, {520, 310});
    addText(base, "", 30, {366, 310}, LevelTag);
    addText(base, "", 30, {596, 310}, LevelAfterTag);
    const std::tuple<const char*, int, int, float> stats[] = {{"体力：", HpTag, HpPlusTag, 250},
                                                              {"妖力：", AttackTag, AttackPlusTag, 210},
                                                              {"回復：", RecoverTag, RecoverPlusTag, 170}};
    // Each stat has one row: the caption, the present value at x 380 and the increase at x 560,
    // all at the same height.
    for (const auto& [caption, tag, plus, y] : stats) {
        addText(base, caption, 26, {260, y});
        addFigure(base, {380, y}, tag);
        addText(base, "", 30, {560, y}, plus);
    }
    addText(base, "妖術：", 26, {260, 130});
    addText(base, "", 26, {380, 130}, SkillLevelTag);
    engine::Node* hint = addText(base, "上がるかも？", 28, {640, 130}, SkillHintTag);
    hint->setAnchorPoint({1, 0.5f});
    hint->setColor({254, 255, 255});
    addText(base, "現在の経験値：", 24, {300, 90});
    addFigure(base, {480, 90}, ExpTag);
    addButton(base, "btn_011_normal.png", "強化元変更", {178, 72}, {106, 60}, ChangeButtonTag,
              [owner] { owner->changeContents(); });
    // An empty holder for the base's icon, which initContents adds once the creature's id is
    // known.
    engine::Layer* holder = engine::Layer::create();
    holder->setPosition(106, 185);
    base->addChild(holder, 2, BaseHolderTag);
    // Everything about the next level hangs under one node, so refreshAllView can hide it in a
    // single step at the maximum level. The gauge and ExpToNextTag are therefore not direct
    // children of the base panel and have to be looked up through this group.
    engine::Node* next = engine::Node::create();
    base->addChild(next, 1, NextLevelGroupTag);
    addText(next, "次のレベルまで", 22, {330, 40});
    auto* gauge = engine::Sprite::createWithSpriteFrameName("pane_zelvik_010.png");
    gauge->setAnchorPoint({0, 0.5f});
    gauge->setPosition(260, 16);
    next->addChild(gauge, 1, GaugeBaseTag);
    addText(next, "あと", 22, {520, 40});
    addFigure(next, {600, 40}, ExpToNextTag);
    // Takes the place of the next-level group; refreshAllView shows one or the other.
    addText(base, "すでに最大レベルに到達しています！", 24, {450, 30}, MaxLevelTextTag);

    auto* material = engine::Sprite::createWithSpriteFrameName("pane_zelvik_002.png");
    material->setPosition(360, 430);
    root->addChild(material, 0, MaterialBgTag);
    auto* strip = engine::Sprite::createWithSpriteFrameName("pane_zelvik_008.png");
    strip->setPosition(350, 106);
    material->addChild(strip, 0);
    addText(material, "必要なお金：", 24, {110, 200});
    addText(material, "", 24, {250, 200}, MoneyTag);
    addText(material, "獲得経験値：", 24, {400, 200});
    addText(material, "", 24, {530, 200}, GainTag);
    addButton(material, "btn_008_normal.png", "強化する", {154, 48}, {600, 30}, ReinforceButtonTag, [owner] {
        playSelect();
        owner->onTapReinforce();
    });
    // Holds nothing but the material icons, because refreshAllView removes all of its children
    // whenever it rebuilds the slots.
    engine::Layer* slots = engine::Layer::create();
    material->addChild(slots, 2, MaterialHolderTag);
    return root;
}

// Sets off the increases and the skill hint with a white outline and red text. The cast skips a
// tag that does not belong to a Label, since the bitmap figures are of another type.
void ZelvakReinforceContentsUI::setLabelSetting(engine::Node* layout) {
    engine::Node* base = getBaseBg(layout);
    for (const int tag : {HpPlusTag, AttackPlusTag, RecoverPlusTag, SkillHintTag})
        if (auto* label = dynamic_cast<engine::Label*>(base->getChildByTag(tag))) {
            label->enableOutline({255, 255, 255, 255}, 3);
            label->setTextColor({255, 48, 0, 255});
        }
}

engine::Node* ZelvakReinforceContentsUI::getBaseBg(engine::Node* layout) {
    return layout->getChildByTag(BaseBgTag);
}

engine::Node* ZelvakReinforceContentsUI::getMaterialBg(engine::Node* layout) {
    return layout->getChildByTag(MaterialBgTag);
}

engine::Node* ZelvakReinforceContentsUI::getGaugeBase(engine::Node* layout) {
    // Nothing is checked for null along this path, so the layout must come from createLayoutNode.
    return getBaseBg(layout)->getChildByTag(NextLevelGroupTag)->getChildByTag(GaugeBaseTag);
}

std::string ZelvakReinforceContentsUI::textOf(engine::Node* layout, int tag, bool material) {
    engine::Node* panel = material ? getMaterialBg(layout) : getBaseBg(layout);
    engine::Node* node = panel->getChildByTag(tag);
    // A tag missing on the base panel is looked for in the next-level group, which is where
    // ExpToNextTag lives. The material panel has no such group.
    if (!node && !material) node = panel->getChildByTag(NextLevelGroupTag)->getChildByTag(tag);
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    if (auto* figure = dynamic_cast<engine::LabelBMFont*>(node)) return figure->getString();
    return "(none)";
}

// --- preview ---

int ZelvakReinforceContents::levelAfter(int baseId, int gain) {
    const auto* base = user().getUserZelvakInfo(baseId);
    if (!base) return -1;
    // Handles a base at or above its maximum first. This also keeps the clamp below valid, since
    // its lower bound must not exceed its upper one.
    if (base->getLevel() >= base->getMaxLv()) return base->getMaxLv();
    const int next = Data::Local::LevelDataManager::getInstance()->getNextLevel(base, base->getLevel(),
                                                                                base->getExp(), gain);
    // No fitting row: the level as it is, so the growth formula never sees -1; and never below it, as
    // the server keeps a level its experience does not reach.
    return std::clamp(next, base->getLevel(), base->getMaxLv());
}

void ZelvakReinforceContents::initContents(int baseId, const std::vector<int>& materialIds, int money,
                                           int gain) {
    mBaseId = baseId;
    mMaterials = materialIds;
    mMoney = money;
    mGain = gain;
    namespace UI = ZelvakReinforceContentsUI;
    mLayout = UI::createLayoutNode(this);
    addChild(mLayout.get(), 1);
    if (UserZelvakIcon* icon = UserZelvakIcon::createWithUserZelvakID(baseId)) {
        icon->setTapListener(this);
        // The base's icon carries tag 0, by which onIconTapped tells it from the material slots.
        UI::getBaseBg(mLayout.get())->getChildByTag(UI::BaseHolderTag)->addChild(icon, 0, 0);
    }
    UI::setLabelSetting(mLayout.get());
    engine::Node* gaugeBase = UI::getGaugeBase(mLayout.get());
    const float width = gaugeBase->getContentSize().width;
    // The back gauge shows the experience after reinforcing and the front one, drawn over it, the
    // experience now, so the part that sticks out behind the front is the gain.
    if (engine::ControlSlider* back = createGauge("gauge_004", width, 0))
        gaugeBase->addChild(back, 0, UI::kBackGaugeTag);
    if (engine::ControlSlider* front = createGauge("gauge_003", width, 0))
        gaugeBase->addChild(front, 1, UI::kFrontGaugeTag);
    // Has to come last: it looks up by tag the labels and gauges that were added above.
    refreshAllView();
}

void ZelvakReinforceContents::refreshAllView() {
    namespace UI = ZelvakReinforceContentsUI;
    const auto* base = user().getUserZelvakInfo(mBaseId);
    engine::Node* panel = UI::getBaseBg(mLayout.get());
    engine::Node* materialBg = UI::getMaterialBg(mLayout.get());
    // For a creature that is not owned, the figures stay empty, as createLayoutNode left them.
    if (!base) return;
    const int after = levelAfter(mBaseId, mGain);
    setLabelText(panel, UI::LevelTag, std::to_string(base->getLevel()));
    // The word for the maximum replaces the number both when the gain would reach the top level
    // and when the base is already there.
    setLabelText(panel, UI::LevelAfterTag,
                 after == base->getMaxLv() ? std::string("最大") : std::to_string(after));
    setLabelText(panel, UI::HpTag, std::to_string(base->getCurHp()));
    setLabelText(panel, UI::AttackTag, std::to_string(base->getCurAttack()));
    setLabelText(panel, UI::RecoverTag, std::to_string(base->getCurRecovery()));
    // The increase is the value at the level after reinforcing minus the present one: 150 then and
    // 120 now gives "+30".
    setLabelText(
        panel, UI::HpPlusTag,
        formatText("+%d", base->getCurStatus(base->getHpMin(), base->getHpMax(), after) - base->getCurHp()));
    setLabelText(panel, UI::AttackPlusTag,
                 formatText("+%d", base->getCurStatus(base->getAttackMin(), base->getAttackMax(), after) -
                                       base->getCurAttack()));
    setLabelText(panel, UI::RecoverPlusTag,
                 formatText("+%d", base->getCurStatus(base->getRecoveryMin(), base->getRecoveryMax(), after) -
                                       base->getCurRecovery()));

    // This and mExpBefore below are noted before the request, since the result scene compares
    // against the state before reinforcing.
    mSkillLevelBefore = base->getSkillLv();
    // The difference of the two turns is how often the skill can be raised from level 1. With 10
    // and 6 that is 4: at level 4 the test 4 < 4 fails, and at level 5 it holds, so 5 is the
    // maximum.
    const bool skillMax = base->getBaseSkillTurn() - base->getSkillTurnMin() < base->getSkillLv();
    setLabelText(panel, UI::SkillLevelTag,
                 skillMax ? std::string("最大") : std::to_string(base->getSkillLv()));
    panel->getChildByTag(UI::SkillLevelTag)->setVisible(base->getSkillId() != -1);
    // One material with the base's skill is enough for the hint, however many others differ.
    bool sameSkill = false;
    for (const int id : mMaterials)
        if (const auto* m = user().getUserZelvakInfo(id)) sameSkill |= m->getSkillId() == base->getSkillId();
    // A base without a skill has nothing to raise.
    panel->getChildByTag(UI::SkillHintTag)->setVisible(!skillMax && sameSkill && base->getSkillId() != -1);

    mExpBefore = base->getExp();
    auto* levels = Data::Local::LevelDataManager::getInstance();
    setLabelText(panel, UI::ExpTag, std::to_string(base->getExp()));
    // A negative remainder is shown as 0.
    setLabelText(panel->getChildByTag(UI::NextLevelGroupTag), UI::ExpToNextTag,
                 std::to_string(std::max(
                     levels->getRequiredEXPToNextLevel(base, base->getLevel(), base->getExp(), false), 0)));
    const auto* row = levels->getZelvakLevelInfo(base, base->getLevel());
    const auto* nextRow = levels->getZelvakLevelInfo(base, base->getLevel() + 1);
    engine::Node* gaugeBase = UI::getGaugeBase(mLayout.get());
    // The gauges need the rows of this level and the next. At the end of the table there is no
    // next row, and they are left as they are.
    if (row && nextRow) {
        // Both gauges count from the start of the current level. With rows at 1000 and 1500, 1200
        // experience and a gain of 200, the range is 500, the front shows 200 and the back 400.
        const float range = static_cast<float>(nextRow->getExp() - row->getExp());
        if (auto* back = dynamic_cast<engine::ControlSlider*>(gaugeBase->getChildByTag(UI::kBackGaugeTag))) {
            back->setMaximumValue(range);
            back->setValue(static_cast<float>(base->getExp() + std::max(mGain, 0) - row->getExp()));
        }
        if (auto* front =
                dynamic_cast<engine::ControlSlider*>(gaugeBase->getChildByTag(UI::kFrontGaugeTag))) {
            front->setMaximumValue(range);
            front->setValue(static_cast<float>(base->getExp() - row->getExp()));
        }
    }
    // The next-level group and the maximum text get opposite visibility, so exactly one of them is
    // seen.
    const bool atMax = base->getLevel() >= base->getMaxLv();
    panel->getChildByTag(UI::NextLevelGroupTag)->setVisible(!atMax);
    panel->getChildByTag(UI::MaxLevelTextTag)->setVisible(atMax);

    engine::Node* slots = materialBg->getChildByTag(UI::MaterialHolderTag);
    // The old icons go first, so a second refresh does not stack new ones on top of them.
    slots->removeAllChildren();
    for (int i = 0; i < kMaterialSlots; ++i) {
        // Slots past the end of the list take -1 and become blanks: with two materials, slots 0
        // and 1 are filled and 2 to 4 are empty.
        const int id = i < static_cast<int>(mMaterials.size()) ? mMaterials[static_cast<std::size_t>(i)] : -1;
        UserZelvakIcon* icon = UserZelvakIcon::createWithUserZelvakID(id);
        // A material for which no icon can be made is shown as a blank slot instead of leaving a
        // gap.
        if (!icon) icon = UserZelvakIcon::createWithUserZelvakID(-1);
        if (!icon) continue;
        icon->setPosition(80 + 120.5f * static_cast<float>(i), 106);
        icon->setTapListener(this);
        // Asks the icon rather than the id, so a slot that fell back to a blank gets its plus sign
        // too.
        if (icon->getUserZelvakId() < 0) {
            engine::Label* plus = Widgets::createLabel("+", 64);
            plus->enableShadow({0, 0, 0, 255}, {2, -2});
            plus->setPosition(ZelvakIcon::kSize / 2, ZelvakIcon::kSize / 2);
            icon->addChild(plus, 10);
        }
        // Tags 100 to 104 keep the slots apart from the base's icon, whose tag is 0.
        slots->addChild(icon, 0, 100 + i);
    }
    setLabelText(materialBg, UI::MoneyTag, formatText("%d円", mMoney));
    setLabelText(materialBg, UI::GainTag, formatText("%d", std::max(mGain, 0)));
}

void ZelvakReinforceContents::onIconTapped(ZelvakIcon* icon) {
    ContentsAreaManagerInterface* manager = getManager();
    if (!icon || !manager) return;
    // The base's icon leads back to the choice of a base. Any material slot, filled or blank,
    // opens the material choice with the present materials already selected.
    if (icon->getTag() == 0)
        manager->requestChangeContents(ZelvakReinforceBaseSelectContents::create(),
                                       ContentsChangeDirection::Back, true);
    else
        manager->requestChangeContents(ZelvakReinforceMaterialSelectContents::create(mBaseId, mMaterials),
                                       ContentsChangeDirection::Forward, true);
}

void ZelvakReinforceContents::onIconLongTapped(ZelvakIcon* icon) {
    // A blank slot gives -1, so holding it does nothing.
    if (const int id = ownedIdOf(icon); id >= 0) pushStatusScene(id, Status::UserZelvak, 1);
}

void ZelvakReinforceContents::changeContents() {
    if (ContentsAreaManagerInterface* manager = getManager())
        manager->requestChangeContents(ZelvakReinforceBaseSelectContents::create(),
                                       ContentsChangeDirection::Back, true);
}

ContentsArea* ZelvakReinforceContents::getBackContents() {
    return ZelvakReinforceBaseSelectContents::create();
}

void ZelvakReinforceContents::onTapReinforce() {
    // The empty choice is checked before the money, so its message wins when both apply. Having
    // exactly the money needed is enough.
    if (mMaterials.empty()) {
        showMessageDialog("", kNoMaterialMessage, nullptr);
        return;
    }
    if (user().getMoney() < mMoney) {
        showMessageDialog("", kNoMoneyMessage, nullptr);
        return;
    }
    startAPI();
}

void ZelvakReinforceContents::startAPI() {
    if (!requireNetwork()) return;
    // If the request does not start, the method ends here and the species list keeps its old
    // content.
    if (!requestStarted(API::ZelvakReinforce::getInstance()->request(this, 0, mBaseId, mMaterials))) return;
    // The answer deletes the materials: their species are kept for the result scene now.
    mMaterialSpecies.clear();
    for (const int id : mMaterials)
        if (const auto* m = user().getUserZelvakInfo(id)) mMaterialSpecies.push_back(m->getId());
}

void ZelvakReinforceContents::onAPIRequestSucceeded(int, engine::HttpResponse* response) {
    const engine::ValueMap body = API::convertResponseToValueMap(response);
    // Stays false unless the answer has a "data" map with a boolean "great_success"; an unexpected
    // answer is shown as an ordinary success, not as an error.
    bool great = false;
    if (const auto data = body.find("data");
        data != body.end() && data->second.getType() == engine::Value::Type::Map) {
        const engine::ValueMap& map = data->second.asValueMap();
        const auto it = map.find("great_success");
        great =
            it != map.end() && it->second.getType() == engine::Value::Type::Boolean && it->second.asBool();
    }
    const ZelvakResultScenes::ReinforceMaker& maker = ZelvakResultScenes::reinforce();
    // The manager is asked for the transition last, so the question is not put when there is no
    // maker to build the result scene.
    if (maker && getManager() && getManager()->onRequestedSceneTransition()) {
        // The maker gets copies of the page's fields instead of reading the page itself. The
        // function below captures these locals by reference, so it must run before this method
        // returns.
        const int baseId = mBaseId, expBefore = mExpBefore, skillBefore = mSkillLevelBefore;
        const std::vector<int> species = mMaterialSpecies;
        const std::function<engine::Scene*()> make = [&] {
            return maker(baseId, species, great, expBefore, skillBefore);
        };
        // On success the method stops here and leaves the menu alone. Otherwise control falls
        // through to the same recovery as when there is no maker.
        if (ZelvakResultScenes::replaceWith(make)) return;
    }
    // The server applied it: without the result scene the menu must not stay blocked on stale figures.
    if (MenuFrameInterface* frame = getMenuFrame()) {
        frame->tapBlockOff();
        frame->reloadUserData();
    }
    if (ContentsAreaManagerInterface* manager = getManager())
        manager->requestChangeContents(ZelvakReinforceContents::create(mBaseId),
                                       ContentsChangeDirection::Forward, false);
}

void ZelvakReinforceContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    failRequest(response);
}

void ZelvakReinforceContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    namespace UI = ZelvakReinforceContentsUI;
    // The base panel comes first in the list and the material panel second. The exit animation
    // passes the same panels in the same order and differs only in its last argument, so a panel
    // added here belongs there too.
    runStairsAnimation({UI::getBaseBg(mLayout.get()), UI::getMaterialBg(mLayout.get())}, direction, duration,
                       kStairsStep, true);
}

void ZelvakReinforceContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    namespace UI = ZelvakReinforceContentsUI;
    runStairsAnimation({UI::getBaseBg(mLayout.get()), UI::getMaterialBg(mLayout.get())}, direction, duration,
                       kStairsStep, false);
}

}  // namespace Fenwaro::Scenes::Menu
