// Evolving: the base choice, and the evolution page with its rules, its material pick and the request.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/api/CreatureEndpoints.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/FontNames.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/zelvak/DiscoverZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakEvolutionContents.h"
#include "game/scenes/menu/zelvak/ZelvakEvolutionSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakPageHelpers.h"
#include "game/scenes/menu/zelvak/ZelvakResultScenes.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

using namespace ZelvakPageHelpers;

namespace {

const Data::Local::ZelvakDataManager& masters() {
    return *Data::Local::ZelvakDataManager::getInstance();
}

// Two lookups in a row: the owned id gives the creature, its species id gives the rule. Null means
// either that the creature is not owned or that its species has no rule, so a caller that needs to
// tell these apart must look up the creature itself.
const Data::ZelvakEvolutionRequirementInfo* ruleOf(int baseUserZelvakId) {
    const auto* base = user().getUserZelvakInfo(baseUserZelvakId);
    return base ? masters().getZelvakEvolutionRequirementInfo(base->getId()) : nullptr;
}

// A record of whatever status counts as discovered here, whereas the encyclopedia's count takes
// just the records with status 2.
bool discovered(int zelvakId) {
    return user().getZelvakDiscoverInfo(zelvakId) != nullptr;
}

}  // namespace

// --- base choice ---

void ZelvakEvolutionSelectContents::initContents() {
    // setGrid may give null, hence the test. Both calls walk the icons that exist at that moment,
    // so they have to come after the grid is filled. The margin is 0 because this page adds no
    // panel.
    if (ZelvakIconListView* grid = setGrid(ZelvakIconListView::UserEvolvable, 0)) {
        grid->showLevel();
        grid->changeUseLabelInAllParty();
    }
}

void ZelvakEvolutionSelectContents::onZelvakIconTapped(ZelvakIcon* icon) {
    const int id = ownedIdOf(icon);
    // A negative id or a missing manager ends the tap before an evolution page is created.
    if (id < 0 || !getManager()) return;
    getManager()->requestChangeContents(ZelvakEvolutionContents::create(id), ContentsChangeDirection::Forward,
                                        true);
}

void ZelvakEvolutionSelectContents::onZelvakIconLongTapped(ZelvakIcon* icon) {
    pushOwnedStatus(icon);
}

// --- rules ---

int ZelvakEvolutionContents::ownedCountOf(int zelvakId, int baseUserZelvakId) {
    // Counts the owned creatures of one species, leaving out the base, since it cannot be its own
    // material. With owned ids 4, 9 and 12 and base 9 the result is 2. Party members are counted
    // too; checkEvolution tests for them separately.
    int count = 0;
    for (const int id : user().getUserZelvakIDs(zelvakId))
        count += id != baseUserZelvakId;
    return count;
}

// Gives the text of the first rule that refuses, or null when evolving is allowed. The order
// decides which message a player sees when several rules fail: money, level, missing materials,
// materials in a party, then the base in a party.
const char* ZelvakEvolutionContents::checkEvolution(int baseUserZelvakId) {
    const auto* base = user().getUserZelvakInfo(baseUserZelvakId);
    const auto* rule = ruleOf(baseUserZelvakId);
    // This must stay first, because the tests below use both pointers without checking them again.
    if (!base || !rule) return "不明のエラーです。";
    // Having exactly the cost is enough.
    if (user().getMoney() < rule->getEvolutionCostMoney()) return "お金が足りません。";
    if (base->getLevel() < base->getMaxLv()) return "レベルが最大になっていません。";
    // The list names a species once for each copy required, so duplicates carry meaning and must
    // not be merged.
    const std::vector<int>& needed = rule->getMaterialZelvakIds();
    // Each entry is compared with the number of times its species occurs in the whole list. For
    // {7, 7, 3} with one spare 7, the first entry already fails as 1 < 2. Comparing with 1 instead
    // would let a single creature stand for both.
    for (const int species : needed)
        if (ownedCountOf(species, baseUserZelvakId) < std::count(needed.begin(), needed.end(), species))
            return "素材が足りません。";
    // One copy in a party is enough to refuse, even when enough others are free: with one 7 needed
    // and three owned, a single one in a party gives this message. After a pass, the party test in
    // pickMaterials therefore rejects nothing.
    for (const int species : needed)
        for (const int id : user().getUserZelvakIDs(species))
            if (id != baseUserZelvakId && user().isInEachParty(id))
                return "素材がパーティに属しているので外してください。";
    // Reached only when the materials are in order, so a player is told about the base last.
    if (user().isInEachParty(baseUserZelvakId))
        return "ベースゼルバクがパーティに属しているので外してください。";
    return nullptr;
}

// Chooses the creatures to give up: for each entry of the rule, the lowest free owned id of that
// species. For {7, 7} with owned ids 20, 5 and 12 of species 7 and base 5, the result is {12, 20}.
// An entry that cannot be filled is left out without notice, so checkEvolution has to pass first.
std::vector<int> ZelvakEvolutionContents::pickMaterials(int baseUserZelvakId) {
    const auto* rule = ruleOf(baseUserZelvakId);
    if (!rule) return {};
    // The set sorts the ids, which makes the choice repeatable, and drops the repeats that arise
    // when the rule names a species twice.
    std::set<int> candidates;
    for (const int species : rule->getMaterialZelvakIds())
        for (const int id : user().getUserZelvakIDs(species))
            if (id != baseUserZelvakId) candidates.insert(id);
    std::vector<int> taken;
    for (const int species : rule->getMaterialZelvakIds()) {
        for (const int id : candidates) {
            const auto* z = user().getUserZelvakInfo(id);
            // The candidates of all species are mixed, so the species is compared again. The
            // search in `taken` keeps one creature from filling two entries of the same species.
            if (z && z->getId() == species && !user().isInEachParty(id) &&
                std::find(taken.begin(), taken.end(), id) == taken.end()) {
                taken.push_back(id);
                // One creature per entry; without this the first entry would take every copy of
                // its species.
                break;
            }
        }
    }
    return taken;
}

// --- layout ---

namespace {

engine::Label* caption(engine::Node* parent, const std::string& text, float size, engine::Vec2 at, int tag) {
    engine::Label* label = Widgets::createLabel(text, size);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// One block of the top panel: the icon holder and five captioned values, tags from `first`.
void addBlock(engine::Node* top, int tag, float x, int first) {
    engine::Node* block = engine::Node::create();
    block->setPosition(x, 0);
    top->addChild(block, 1, tag);
    engine::Layer* holder = engine::Layer::create();
    holder->setPosition(170, 330);
    block->addChild(holder, 1, first);
    const char* names[] = {"レベル", "コスト", "HP", "妖力", "回復"};
    // Each row uses three tags in a row: caption, colon, value. The HP row, i = 2, gets first + 7,
    // first + 8 and first + 9 at y = 152. A block thus takes first to first + 15, and the tag
    // constants used to fill the values must follow the same pattern.
    for (int i = 0; i < 5; ++i) {
        const float y = 240 - 44 * static_cast<float>(i);
        caption(block, names[i], 24, {80, y}, first + 1 + 3 * i);
        caption(block, "：", 24, {150, y}, first + 2 + 3 * i);
        engine::LabelBMFont* value = engine::LabelBMFont::create("", ResourcesPath::Font::Bitmap);
        value->setPosition(240, y);
        block->addChild(value, 1, first + 3 + 3 * i);
    }
}

}  // namespace

// Builds the fixed part of the page once; refreshAllView later finds the nodes by tag and fills
// them. The texts set here are placeholders, which stay if the base creature cannot be found.
engine::Node* ZelvakEvolutionContentsUI::createLayoutNode(ZelvakEvolutionContents* owner) {
    engine::Layer* root = engine::Layer::create();
    root->setContentSize({720, 1280});
    auto* top = engine::Sprite::createWithSpriteFrameName("pane_zelvik_003.png");
    top->setPosition(360, 800);
    root->addChild(top, 0, TopBgTag);
    addBlock(top, LeftTag, 0, LeftHolderTag);
    addBlock(top, RightTag, 350, RightHolderTag);
    setLabelText(top->getChildByTag(LeftTag), LeftLevelTag, "最大");
    // refreshAllView never writes this label again: the evolved form's values are computed with
    // the same 1.
    setLabelText(top->getChildByTag(RightTag), RightLevelTag, "1");

    auto* bottom = engine::Sprite::createWithSpriteFrameName("pane_zelvik_002.png");
    bottom->setPosition(360, 430);
    root->addChild(bottom, 0, BottomBgTag);
    auto* strip = engine::Sprite::createWithSpriteFrameName("pane_zelvik_009.png");
    strip->setPosition(350, 106);
    bottom->addChild(strip, 0);
    caption(bottom, "必要なお金：", 24, {120, 200}, MoneyCaptionTag);
    caption(bottom, "00000円", 24, {280, 200}, MoneyTag);
    engine::ControlButton* button = Widgets::createButton("btn_008_normal.png", "進化する", 26, {154, 48});
    button->setPosition(600, 200);
    button->setTitleColorForState({254, 255, 255}, engine::ControlState::Normal);
    // The handler keeps a plain pointer to the page, so the layout must not outlive its owner.
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [owner](engine::Ref*, engine::ControlEvent) { owner->onTapEvolution(); });
    bottom->addChild(button, 2, ButtonTag);
    // The dimming cover has the button's size and a higher z. It is placed by its corner, so half
    // the size is taken off the button's centre: 523 and 176. It stays visible until
    // setEvolutionButtonEnabled hides it.
    engine::LayerColor* cover = engine::LayerColor::create({0, 0, 0, 120}, 154, 48);
    cover->setPosition(600 - 77, 200 - 24);
    bottom->addChild(cover, 3, CoverTag);
    // Draws nothing; refreshAllView reads its position as that of the first material slot.
    engine::Layer* marker = engine::Layer::create();
    marker->setContentSize({110, 110});
    marker->setPosition(80, 106);
    bottom->addChild(marker, 1, FirstSlotTag);
    // The slot icons get a node of their own so that a refresh can clear them all without removing
    // the labels and the button. It stays at the origin, which lets icons use the panel's
    // coordinates.
    bottom->addChild(engine::Node::create(), 2, kSlotHolderTag);
    return root;
}

// Only direct children of the three panels are visited. The count labels that refreshAllView puts
// on slot icons lie deeper and get no shadow from here.
void ZelvakEvolutionContentsUI::setLabelSetting(engine::Node* layout) {
    for (engine::Node* panel : {getTopBg(layout)->getChildByTag(LeftTag),
                                getTopBg(layout)->getChildByTag(RightTag), getBottomBg(layout)})
        for (engine::Node* child : panel->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                label->enableShadow({0, 0, 0, 255}, {1, -3});
}

void ZelvakEvolutionContentsUI::setEvolutionButtonEnabled(engine::Node* layout, bool enabled) {
    engine::Node* bottom = getBottomBg(layout);
    if (auto* button = dynamic_cast<engine::ControlButton*>(bottom->getChildByTag(ButtonTag)))
        button->setEnabled(enabled);
    // The cover shows exactly when the button is disabled, so the look and the state have to be
    // changed together through this function.
    bottom->getChildByTag(CoverTag)->setVisible(!enabled);
}

engine::Node* ZelvakEvolutionContentsUI::getTopBg(engine::Node* layout) {
    return layout->getChildByTag(TopBgTag);
}

engine::Node* ZelvakEvolutionContentsUI::getBottomBg(engine::Node* layout) {
    return layout->getChildByTag(BottomBgTag);
}

// Reads a text back by panel and tag: RightTag with RightCostTag gives the evolved form's cost,
// BottomBgTag with MoneyTag the price. BottomBgTag must therefore differ from LeftTag and
// RightTag.
std::string ZelvakEvolutionContentsUI::textOf(engine::Node* layout, int block, int tag) {
    engine::Node* panel = block == BottomBgTag ? getBottomBg(layout) : getTopBg(layout)->getChildByTag(block);
    return labelText(panel, tag);
}

// --- the page ---

void ZelvakEvolutionContents::initContents(int baseUserZelvakId) {
    mBaseId = baseUserZelvakId;
    const auto* base = user().getUserZelvakInfo(baseUserZelvakId);
    // The species is kept apart from the owned id because the success handler needs it after the
    // base has left the user data.
    mBaseZelvakId = base ? base->getId() : -1;
    mLayout = ZelvakEvolutionContentsUI::createLayoutNode(this);
    addChild(mLayout.get(), 1);
    // Labels must exist before they can get a shadow, and refreshAllView writes into the same
    // layout, so it has to be built first.
    ZelvakEvolutionContentsUI::setLabelSetting(mLayout.get());
    refreshAllView();
}

// Collected from the node tree at each call. refreshAllView removes these icons, so the pointers
// should not be kept across a refresh.
std::vector<ZelvakIcon*> ZelvakEvolutionContents::getMaterialIcons() const {
    std::vector<ZelvakIcon*> icons;
    engine::Node* holder = ZelvakEvolutionContentsUI::getBottomBg(mLayout.get())
                               ->getChildByTag(ZelvakEvolutionContentsUI::kSlotHolderTag);
    for (engine::Node* child : holder->getChildren())
        if (auto* icon = dynamic_cast<ZelvakIcon*>(child)) icons.push_back(icon);
    return icons;
}

void ZelvakEvolutionContents::refreshAllView() {
    namespace UI = ZelvakEvolutionContentsUI;
    engine::Node* top = UI::getTopBg(mLayout.get());
    engine::Node* left = top->getChildByTag(UI::LeftTag);
    engine::Node* right = top->getChildByTag(UI::RightTag);
    engine::Node* bottom = UI::getBottomBg(mLayout.get());
    const auto* base = user().getUserZelvakInfo(mBaseId);
    // Leaves before anything is cleared, so a base that is gone keeps whatever was last shown.
    if (!base) return;
    engine::Node* leftHolder = left->getChildByTag(UI::LeftHolderTag);
    // Emptied before filling; otherwise each refresh would stack another icon on the last.
    leftHolder->removeAllChildren();
    if (UserZelvakIcon* icon = UserZelvakIcon::createWithUserZelvakID(mBaseId)) {
        icon->setTapListener(this);
        icon->changeUseLabelInAllParty();
        // The tag is how onIconTapped tells the base from the other icons.
        leftHolder->addChild(icon, 0, kBaseIconTag);
    }
    // Uses the same limit as checkEvolution, so the word for maximum appears exactly when the
    // level rule would pass.
    setLabelText(
        left, UI::LeftLevelTag,
        base->getLevel() >= base->getMaxLv() ? std::string("最大") : std::to_string(base->getLevel()));
    setLabelText(left, UI::LeftCostTag, std::to_string(base->getCost()));
    setLabelText(left, UI::LeftHpTag, std::to_string(base->getCurHp()));
    setLabelText(left, UI::LeftAttackTag, std::to_string(base->getCurAttack()));
    setLabelText(left, UI::LeftRecoverTag, std::to_string(base->getCurRecovery()));

    engine::Node* slots = bottom->getChildByTag(UI::kSlotHolderTag);
    slots->removeAllChildren();
    const auto* rule = ruleOf(mBaseId);
    const auto* evolved = rule ? masters().getZelvakBaseInfo(rule->getEvolutionZelvakId()) : nullptr;
    // Without a rule the page shows no evolved form, no money and empty slots; the button then says why.
    engine::Node* rightHolder = right->getChildByTag(UI::RightHolderTag);
    rightHolder->removeAllChildren();
    if (evolved) {
        if (DiscoverZelvakIcon* icon = DiscoverZelvakIcon::createWithZelvakID(evolved->getId())) {
            icon->setTapListener(this);
            rightHolder->addChild(icon);
        }
        setLabelText(right, UI::RightCostTag, std::to_string(evolved->getCost()));
        setLabelText(right, UI::RightHpTag,
                     std::to_string(evolved->getCurStatus(evolved->getHpMin(), evolved->getHpMax(), 1)));
        setLabelText(
            right, UI::RightAttackTag,
            std::to_string(evolved->getCurStatus(evolved->getAttackMin(), evolved->getAttackMax(), 1)));
        setLabelText(
            right, UI::RightRecoverTag,
            std::to_string(evolved->getCurStatus(evolved->getRecoveryMin(), evolved->getRecoveryMax(), 1)));
    }
    // Starts empty so that a page without a rule clears the placeholder. The width of 4 pads small
    // prices: 500 becomes " 500円".
    char money[32] = "";
    if (rule) std::snprintf(money, sizeof money, "%4d円", rule->getEvolutionCostMoney());
    setLabelText(bottom, UI::MoneyTag, money);

    const std::vector<int> needed = rule ? rule->getMaterialZelvakIds() : std::vector<int>{};
    const engine::Vec2 first = bottom->getChildByTag(UI::FirstSlotTag)->getPosition();
    // Every slot gets an icon where one can be created, also past the end of the rule. A longer
    // rule would be cut here, while checkEvolution still tests its whole list.
    for (int i = 0; i < kMaterialSlots; ++i) {
        ZelvakIcon* icon = nullptr;
        if (i < static_cast<int>(needed.size())) {
            const int species = needed[static_cast<std::size_t>(i)];
            const int owned = ownedCountOf(species, mBaseId);
            // Counts how many copies are needed up to and including this slot. For {7, 7, 3} with
            // one spare 7, slot 0 needs 1 and stays bright, while slot 1 needs 2 and turns dark.
            const auto upTo = std::count(needed.begin(), needed.begin() + i + 1, species);
            bool dark = false;
            // An owned species shows its icon, dark when the copies run out before this slot. One
            // that is merely discovered is dark throughout, and an unknown one keeps its identity
            // hidden behind a blank icon.
            if (owned > 0) {
                icon = ZelvakIcon::createWithZelvakID(species);
                dark = owned < upTo;
            } else if (discovered(species)) {
                icon = ZelvakIcon::createWithZelvakID(species);
                dark = true;
            }
            if (!icon) icon = ZelvakIcon::createWithIconType(ZelvakIcon::Type::Blank1);
            if (!icon) continue;
            // The shade lies at z 100 and the count at 101, so the number stays readable on a dark
            // icon.
            if (dark)
                icon->addChild(
                    engine::LayerColor::create({0, 0, 0, 120}, ZelvakIcon::kSize, ZelvakIcon::kSize), 100);
            char count[32];
            std::snprintf(count, sizeof count, "%d体所持", owned);
            engine::Label* label = Widgets::createLabel(count, 24);
            label->setPosition(55, 0);
            icon->addChild(label, 101);
        } else {
            icon = ZelvakIcon::createWithIconType(ZelvakIcon::Type::Blank2);
            if (!icon) continue;
        }
        icon->setTapListener(this);
        // Slots go to the right in steps of 120.5: with the marker at 80, slot 2 lies at x = 321.
        icon->setPosition(first.x + 120.5f * static_cast<float>(i), first.y);
        // kBaseIconTag must stay outside these tags, or a tap on a material would open the base's
        // status.
        slots->addChild(icon, 0, 100 + i);
    }
    // Enabled whatever the rules say, because a refusal is explained only when the button is
    // tapped.
    UI::setEvolutionButtonEnabled(mLayout.get(), true);
}

// The base, the evolved form and the material slots all report here. The base opens as the owned
// creature, the others as their species.
void ZelvakEvolutionContents::onIconTapped(ZelvakIcon* icon) {
    if (!icon) return;
    if (icon->getTag() == kBaseIconTag) {
        pushStatusScene(mBaseId, Status::UserZelvak, 1);
        return;
    }
    const int species = icon->getZelvakId();
    // Keeps undiscovered species closed, including an evolved form the player has not met.
    if (species < 0 || !discovered(species)) return;
    const auto* base = user().getUserZelvakInfo(mBaseId);
    const auto* rule = ruleOf(mBaseId);
    const auto* evolved = rule ? masters().getZelvakBaseInfo(rule->getEvolutionZelvakId()) : nullptr;
    // The base's skill level is used when both forms share the skill: skill 30 at level 4 evolving
    // into a form with skill 30 gives 4, a different skill gives 1. Missing data gives 1 as well.
    const int value = base && evolved && base->getSkillId() == evolved->getSkillId() ? base->getSkillLv() : 1;
    pushStatusScene(species, Status::MasterLevelOne, value);
}

void ZelvakEvolutionContents::onTapEvolution() {
    playSelect();
    // The one gate before the request: pickMaterials reports no shortage itself, so startAPI
    // should be reached only through here.
    if (const char* refusal = checkEvolution(mBaseId)) {
        showMessageDialog("", refusal, nullptr);
        return;
    }
    startAPI();
}

void ZelvakEvolutionContents::startAPI() {
    if (!requireNetwork()) return;
    // Materials are picked at the moment of sending, not remembered from the last refresh, so they
    // match the data just checked.
    requestStarted(API::ZelvakEvolve::getInstance()->request(this, 0, mBaseId, pickMaterials(mBaseId)));
}

void ZelvakEvolutionContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    const auto& owned = user().getUserZelvakInfoList();
    // Takes the last owned creature as the evolved one. This relies on the user list being updated
    // before this call, with the new creature at its end; -1 stands for an empty list.
    const int newId = owned.empty() ? -1 : owned.back()->getUserZelvakId();
    const ZelvakResultScenes::EvolutionMaker& maker = ZelvakResultScenes::evolution();
    // The transition is requested last, once a maker and a new id are known, so the manager is not
    // asked for a scene that could not be built.
    if (maker && newId >= 0 && getManager() && getManager()->onRequestedSceneTransition()) {
        const int baseZelvakId = mBaseZelvakId;
        // Captures locals by reference, so replaceWith has to run it before returning; it must not
        // be stored for later.
        const std::function<engine::Scene*()> make = [&] { return maker(baseZelvakId, newId); };
        // When no scene results, control falls through to the menu path below.
        if (ZelvakResultScenes::replaceWith(make)) return;
    }
    // The server applied it: without the evolution scene the menu must not stay blocked on a base that
    // is gone.
    if (MenuFrameInterface* frame = getMenuFrame()) {
        frame->tapBlockOff();
        frame->reloadUserData();
    }
    if (ContentsAreaManagerInterface* manager = getManager())
        manager->requestChangeContents(ZelvakEvolutionSelectContents::create(), ContentsChangeDirection::Back,
                                       false);
}

void ZelvakEvolutionContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    failRequest(response);
}

// A new page each time, so its grid is built from the current user data.
ContentsArea* ZelvakEvolutionContents::getBackContents() {
    return ZelvakEvolutionSelectContents::create();
}

void ZelvakEvolutionContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    namespace UI = ZelvakEvolutionContentsUI;
    // The top panel leads and the bottom one follows in the list; the exit passes the same pair
    // with the last flag turned to false.
    runStairsAnimation({UI::getTopBg(mLayout.get()), UI::getBottomBg(mLayout.get())}, direction, duration,
                       kStairsStep, true);
}

void ZelvakEvolutionContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    namespace UI = ZelvakEvolutionContentsUI;
    runStairsAnimation({UI::getTopBg(mLayout.get()), UI::getBottomBg(mLayout.get())}, direction, duration,
                       kStairsStep, false);
}

}  // namespace Fenwaro::Scenes::Menu
