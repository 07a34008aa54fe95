// The party editor: its pages, status panel, overlay handling and the one request for every party.
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/api/CreatureEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/resources/FontNames.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/StairsAnimation.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/menu/zelvak/ZelvakBMFontConverter.h"
#include "game/scenes/menu/zelvak/ZelvakEditContents.h"
#include "game/scenes/menu/zelvak/ZelvakEditSelectLayer.h"
#include "game/scenes/menu/zelvak/ZelvakParty.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

namespace {

// Read-only access to the player's stored data. The editor changes its own mCopies instead, so
// this data keeps the parties as they were before editing.
const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

// Finds a figure by its tag among the panel's direct children. A null layout, a missing panel or a
// child of another type gives null, and the callers then write nothing.
engine::LabelBMFont* numeral(engine::Node* layout, int tag) {
    engine::Node* panel = ZelvakEditContentsUI::getTotalStatusBg(layout);
    return panel ? dynamic_cast<engine::LabelBMFont*>(panel->getChildByTag(tag)) : nullptr;
}

// The number is written as plain decimal text and then converted, because the font has separate
// glyphs for each colour: a colour change means new glyph codes, not a tint on the label.
void writeNumber(engine::Node* layout, int tag, int value, ZelvakBMFontConverter::FontColor color) {
    if (engine::LabelBMFont* label = numeral(layout, tag))
        label->setString(ZelvakBMFontConverter::convert(std::to_string(value), color));
}

}  // namespace

// --- status panel ---

engine::Node* ZelvakEditContentsUI::createLayoutNode() {
    // The tree is root, then panel, then labels. The getters search one level at a time, so a
    // label moved out of the panel would no longer be found by its setter.
    engine::Layer* root = engine::Layer::create();
    root->setContentSize({720, 1280});
    root->addChild(engine::Layer::create(), 0, HolderTag);
    auto* panel = engine::Sprite::createWithSpriteFrameName("pane_zelvik_005.png");
    panel->setPosition(360, 416);
    root->addChild(panel, 1, PanelTag);
    struct Figure {
        int tag;
        engine::Vec2 at;
        engine::Vec2 anchor;
    };
    // Positions are inside the panel. The cost is anchored at its right edge (x 229) and grows
    // leftwards, while the limit is anchored at its left edge (x 243.21) and grows rightwards, so
    // neither runs into the slash at 236 however many digits it has.
    const Figure figures[] = {
        {CostTag, {229, 207}, {1, 0.5f}},
        {SlashTag, {236, 207}, {0.5f, 0.5f}},
        {CostMaxTag, {243.21f, 207}, {0, 0.5f}},
        {HpTag, {473.8f, 207}, {0.5f, 0.5f}},
        {RecoverTag, {680, 208}, {0.5f, 0.5f}},
        {FirstElementTag, {203.98f, 145}, {0.5f, 0.5f}},
        {FirstElementTag + 1, {320.45f, 145}, {0.5f, 0.5f}},
        {FirstElementTag + 2, {437.49f, 145}, {0.5f, 0.5f}},
        {FirstElementTag + 3, {551.89f, 145}, {0.5f, 0.5f}},
        {FirstElementTag + 4, {669.45f, 145}, {0.5f, 0.5f}},
    };
    // Every figure starts as a converted "0" and keeps its own tag. The five element labels must
    // have consecutive tags, 20 to 24, since setElement computes the tag from the element code.
    for (const Figure& f : figures) {
        engine::LabelBMFont* label = engine::LabelBMFont::create(
            ZelvakBMFontConverter::convert("0", ZelvakBMFontConverter::Normal), kNumeralFont);
        label->setAnchorPoint(f.anchor);
        label->setPosition(f.at);
        panel->addChild(label, 1, f.tag);
    }
    engine::Label* name = engine::Label::createWithTTF(" ", ResourcesPath::Font::TTF, 30, {520, 50});
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(196.05f, 97.33f);
    name->setTextColor({255, 242, 60, 255});
    panel->addChild(name, 1, SkillNameTag);
    engine::Label* text = engine::Label::createWithTTF(" ", ResourcesPath::Font::TTF, 24, {650, 98});
    text->setPosition(380, 30.2f);
    text->setTextColor({0, 0, 0, 255});
    panel->addChild(text, 1, SkillTextTag);
    return root;
}

engine::Node* ZelvakEditContentsUI::getTotalStatusBg(engine::Node* layout) {
    return layout ? layout->getChildByTag(PanelTag) : nullptr;
}

engine::Node* ZelvakEditContentsUI::getSkillName(engine::Node* layout) {
    engine::Node* panel = getTotalStatusBg(layout);
    return panel ? panel->getChildByTag(SkillNameTag) : nullptr;
}

// OverLimit has the same value as Fire, so a cost above the limit is drawn with the glyphs of the
// fire attack figure.
void ZelvakEditContentsUI::setCost(engine::Node* layout, int cost, bool over) {
    writeNumber(layout, CostTag, cost,
                over ? ZelvakBMFontConverter::OverLimit : ZelvakBMFontConverter::Normal);
}

void ZelvakEditContentsUI::setCostSlash(engine::Node* layout) {
    if (engine::LabelBMFont* label = numeral(layout, SlashTag))
        label->setString(ZelvakBMFontConverter::convert("/", ZelvakBMFontConverter::Normal));
}

void ZelvakEditContentsUI::setCostMax(engine::Node* layout, int cost) {
    writeNumber(layout, CostMaxTag, cost, ZelvakBMFontConverter::Normal);
}

void ZelvakEditContentsUI::setHP(engine::Node* layout, int hp) {
    writeNumber(layout, HpTag, hp, ZelvakBMFontConverter::Normal);
}

void ZelvakEditContentsUI::setRecover(engine::Node* layout, int recovery) {
    writeNumber(layout, RecoverTag, recovery, ZelvakBMFontConverter::Normal);
}

// The table is indexed by element code, whose order differs from the font's colour numbers. Code
// 3, for example, writes the label tagged 23 with Light, colour 6. The range check must come
// before the table is read.
void ZelvakEditContentsUI::setElement(engine::Node* layout, int element, int attack) {
    static constexpr ZelvakBMFontConverter::FontColor kColors[] = {
        ZelvakBMFontConverter::Fire, ZelvakBMFontConverter::Water, ZelvakBMFontConverter::Earth,
        ZelvakBMFontConverter::Light, ZelvakBMFontConverter::Darkness};
    if (element < 0 || element >= 5) return;
    writeNumber(layout, FirstElementTag + element, attack, kColors[element]);
}

// --- figures ---

ZelvakEditContents::Totals ZelvakEditContents::totalsOf(const Data::UserPartyInfo& party) {
    // A creature's full attack goes to each of its elements, not a share of it: attack 300 with
    // elements 0 and 2 adds 300 to both. The five attack figures can therefore add up to more than
    // the party's real attack, while cost, HP and recovery count once per creature.
    Totals totals;
    for (const int id : party.getAllUserZelvakIDs()) {
        const Data::UserZelvakInfo* zelvak = id < 0 ? nullptr : user().getUserZelvakInfo(id);
        if (!zelvak) continue;
        totals.cost += zelvak->getCost();
        totals.hp += zelvak->getCurHp();
        totals.recovery += zelvak->getCurRecovery();
        for (const int element : zelvak->getElements())
            if (element >= 0 && element < static_cast<int>(totals.attack.size()))
                totals.attack[static_cast<std::size_t>(element)] += zelvak->getCurAttack();
    }
    return totals;
}

// A cost equal to the limit is allowed: with a limit of 100, a party of 100 passes and one of 101
// is over. A page without a working copy counts as not over.
bool ZelvakEditContents::isPartyCostOverAt(int pageIndex) const {
    const Data::UserPartyInfo* party = getWorkingCopy(pageIndex);
    return party && totalsOf(*party).cost > user().getCost();
}

// Looks at every party, not just the one on screen, because they are all sent together and one
// that is too expensive holds back the rest.
bool ZelvakEditContents::isPartyCostOver() const {
    for (std::size_t i = 0; i < mCopies.size(); ++i)
        if (isPartyCostOverAt(static_cast<int>(i))) return true;
    return false;
}

// --- build ---

void ZelvakEditContents::initContents() {
    setContentsId(kPartyDefineContentsId);
    mPanel = ZelvakEditContentsUI::createLayoutNode();
    addChild(mPanel.get(), 1);
    if (auto* name = dynamic_cast<engine::Label*>(ZelvakEditContentsUI::getSkillName(mPanel.get())))
        name->enableShadow({0, 0, 0, 255}, {1, -2});

    // All copies are made before the next loop hands out addresses into mCopies, and the overlay
    // later edits through such an address. Adding or removing entries while one is in use could
    // leave it dangling.
    for (const auto& party : user().getUserPartyInfoList())
        mCopies.push_back(*party);
    std::vector<engine::Layer*> pages;
    for (const Data::UserPartyInfo& copy : mCopies) {
        ZelvakParty* page = ZelvakParty::create(&copy, this);
        if (!page) continue;
        mParties.emplace_back(page);
        pages.push_back(page);
    }
    mPageControl = PageControlView::create(pages);
    if (mPageControl) {
        mPageControl->setButtonHeight(682);
        mPageControl->setIndicatorHeight(866);
        if (PageScrollView* view = mPageControl->getPageScrollView()) {
            // Party ids count from 1 and pages from 0, so party 3 opens page 2.
            view->changePage(user().getPartyId() - 1);
            view->setTouchBounds(500, 850);
        }
        mPageControl->reloadNavigation();
        mPageControl->setListener(this);
        addChild(mPageControl.get(), 0, kPageControlTag);
    }
    // Has to come last: it asks the page control which party is current, then reads that working
    // copy and writes into the panel, so all three must be in place.
    changeStatus();
}

PageScrollView* ZelvakEditContents::getPageScrollView() const {
    return mPageControl ? mPageControl->getPageScrollView() : nullptr;
}

ZelvakParty* ZelvakEditContents::getParty(int pageIndex) const {
    return pageIndex >= 0 && pageIndex < static_cast<int>(mParties.size())
               ? mParties[static_cast<std::size_t>(pageIndex)].get()
               : nullptr;
}

// Without a page control this answers 0, the first party. Callers still have to check the index,
// since there may be no parties at all.
int ZelvakEditContents::getCurrentPageIndex() const {
    PageScrollView* view = getPageScrollView();
    return view ? view->getCurrentPageIndex() : 0;
}

const Data::UserPartyInfo* ZelvakEditContents::getWorkingCopy(int pageIndex) const {
    return pageIndex >= 0 && pageIndex < static_cast<int>(mCopies.size())
               ? &mCopies[static_cast<std::size_t>(pageIndex)]
               : nullptr;
}

void ZelvakEditContents::changeStatus() {
    // Everything is computed from the working copy, so the panel shows edits that have not been
    // sent yet. With no party or no panel, the old figures stay as they are.
    const Data::UserPartyInfo* party = getWorkingCopy(getCurrentPageIndex());
    if (!party || !mPanel) return;
    engine::Node* layout = mPanel.get();
    const Totals totals = totalsOf(*party);
    ZelvakEditContentsUI::setCost(layout, totals.cost, totals.cost > user().getCost());
    ZelvakEditContentsUI::setCostSlash(layout);
    ZelvakEditContentsUI::setCostMax(layout, user().getCost());
    ZelvakEditContentsUI::setHP(layout, totals.hp);
    ZelvakEditContentsUI::setRecover(layout, totals.recovery);
    for (int element = 0; element < 5; ++element)
        ZelvakEditContentsUI::setElement(layout, element, totals.attack[static_cast<std::size_t>(element)]);

    // The skill lines follow the boss slot alone. An empty slot or a boss the player does not own
    // clears both lines, so nothing is left over from the page shown before.
    const int bossId = party->getBossZelvakId();
    const Data::UserZelvakInfo* boss = bossId < 0 ? nullptr : user().getUserZelvakInfo(bossId);
    engine::Node* panel = ZelvakEditContentsUI::getTotalStatusBg(layout);
    if (auto* name = dynamic_cast<engine::Label*>(ZelvakEditContentsUI::getSkillName(layout)))
        name->setString(boss ? boss->getBossSkillName() : std::string());
    if (auto* text = dynamic_cast<engine::Label*>(panel->getChildByTag(ZelvakEditContentsUI::SkillTextTag))) {
        // The boss-skill list runs from id 1 in file order, so an unknown or negative id reads as none.
        text->setString(boss && boss->getBossSkillId() > 0
                            ? Data::Local::SkillDataManager::getInstance()->getBossSkillDescription(
                                  boss->getBossSkillId())
                            : std::string());
    }
}

void ZelvakEditContents::onPageScrollViewDidChangePage() {
    changeStatus();
}

// --- slots ---

void ZelvakEditContents::onZelvakPartyBossTapped(UserZelvakIcon* icon) {
    // An empty slot is passed on as id -1. The boss flag tells the overlay which kind of slot it
    // fills, so the member index is just a filler 0 here.
    showEditSelectLayer(icon ? icon->getUserZelvakId() : -1, true, 0);
}

void ZelvakEditContents::onZelvakPartyMemberTapped(UserZelvakIcon* icon, int memberIndex) {
    showEditSelectLayer(icon ? icon->getUserZelvakId() : -1, false, memberIndex);
}

void ZelvakEditContents::onZelvakPartyMemberBlankTapped(UserZelvakIcon*, int memberIndex) {
    showEditSelectLayer(-1, false, memberIndex);
}

void ZelvakEditContents::onZelvakPartyMemberLongTapped(UserZelvakIcon* icon, int) {
    onZelvakPartyBossLongTapped(icon);
}

void ZelvakEditContents::onZelvakPartyBossLongTapped(UserZelvakIcon* icon) {
    PageScrollView* view = getPageScrollView();
    if (!icon || icon->getUserZelvakId() < 0 || !view) return;
    // Mid-slide the held icon is not the one the player meant.
    if (view->isDragged() || !view->isJust()) return;
    view->changePage(view->getCurrentPageIndex());
    pushStatusScene(icon->getUserZelvakId(), Status::UserZelvak, 1);
}

// --- overlay ---

void ZelvakEditContents::runActionTapBlock(std::function<void()> then) {
    // The block starts at once and ends through a delayed action. Its 0.45 s is slightly longer
    // than the 0.4 s given to the slides, so taps return only after they are over. Taps are
    // unblocked before `then` runs, which leaves `then` free to block them again.
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOn();
    runAction(engine::Sequence::create({engine::DelayTime::create(kTapBlockSeconds),
                                        engine::CallFunc::create([this, then = std::move(then)] {
                                            if (MenuFrameInterface* frame = getMenuFrame())
                                                frame->tapBlockOff();
                                            if (then) then();
                                        })}));
}

void ZelvakEditContents::runActionEditSelectLayer(engine::Node* layer, bool show, const char* soundEffect) {
    if (soundEffect) Keltra::SoundManager::getInstance()->playSE(soundEffect);
    std::vector<engine::Node*> partyArea;
    if (mPageControl) partyArea.push_back(mPageControl.get());
    if (mPanel) partyArea.push_back(mPanel.get());
    if (show) {
        // In these calls the last argument is true for nodes coming in and false for nodes going
        // out, while the second follows `show` for both groups. The namespace is spelled out
        // because the class has its own runStairsAnimation, taking a ContentsChangeDirection,
        // which would hide this one.
        if (layer) Fenwaro::Scenes::runStairsAnimation({layer}, true, kSlideTotal, kSlideStep, true);
        Fenwaro::Scenes::runStairsAnimation(partyArea, true, kSlideTotal, kSlideStep, false);
    } else {
        // The party area comes back from where it rests, whatever the last slide left.
        for (engine::Node* node : partyArea) {
            node->stopAllActions();
            node->setPosition(0, 0);
        }
        Fenwaro::Scenes::runStairsAnimation(partyArea, false, kSlideTotal, kSlideStep, true);
        if (layer) Fenwaro::Scenes::runStairsAnimation({layer}, false, kSlideTotal, kSlideStep, false);
    }
    // The flag changes when the slide starts, not when it ends. On closing, canPartyDefineAPI is
    // true again at once, although the old overlay remains a child until the tap block runs out.
    mSelectLayerShown = show;
}

void ZelvakEditContents::showEditSelectLayer(int userZelvakId, bool boss, int memberIndex) {
    PageScrollView* view = getPageScrollView();
    if (view && view->isDragged()) return;
    // One overlay at a time.
    if (mSelectLayerShown) return;
    const int page = getCurrentPageIndex();
    // The index is used directly on mCopies below, so it must be checked here. The overlay gets a
    // pointer to that entry and writes the chosen creature straight into it.
    if (page < 0 || page >= static_cast<int>(mCopies.size())) return;
    ZelvakEditSelectLayer* layer = ZelvakEditSelectLayer::create(
        this, &mCopies[static_cast<std::size_t>(page)], userZelvakId, page, boss, memberIndex);
    if (!layer) return;
    // Order 2 puts the overlay above the panel (1) and the party pages (0).
    addChild(layer, 2, kSelectLayerTag);
    runActionTapBlock(nullptr);
    runActionEditSelectLayer(layer, true, ResourcesPath::SE::Select);
}

void ZelvakEditContents::closeEditSelectLayer(const char* soundEffect) {
    // The reference is captured by the delayed step, so the layer stays alive through its slide
    // and exactly this layer is removed, without searching by tag again.
    engine::RefPtr<engine::Node> layer(getSelectLayer());
    runActionTapBlock([layer] {
        if (layer) layer->removeFromParent();
    });
    runActionEditSelectLayer(layer.get(), false, soundEffect);
}

void ZelvakEditContents::onZelvakEditSelectFinished(int pageIndex) {
    // The overlay has already written the slot by now. The page's icons are refreshed from the
    // copy first, then the totals, so both are up to date when the party area slides back. Nothing
    // is sent here.
    if (ZelvakParty* party = getParty(pageIndex)) party->changePartyInfo(getWorkingCopy(pageIndex));
    changeStatus();
    closeEditSelectLayer(ResourcesPath::SE::Select);
}

void ZelvakEditContents::onZelvakEditSelectIconLongTapped(int userZelvakId) {
    pushStatusScene(userZelvakId, Status::UserZelvak, 1);
}

// --- navigation ---

ContentsArea* ZelvakEditContents::getBackContents() {
    // With the overlay open, going back only closes it and offers no page to change to. Closing
    // clears the flag, so the next call returns the creature top.
    if (!mSelectLayerShown) return ZelvakTopContents::create();
    closeEditSelectLayer(ResourcesPath::SE::Back);
    return nullptr;
}

void ZelvakEditContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mPageControl.get(), mPanel.get()}, direction, duration, kSlideStep, true);
}

void ZelvakEditContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    // While the overlay is open the party area has already slid out, so only the overlay has to
    // leave.
    if (engine::Node* layer = mSelectLayerShown ? getSelectLayer() : nullptr)
        runStairsAnimation({layer}, direction, duration, kSlideStep, false);
    else
        runStairsAnimation({mPageControl.get(), mPanel.get()}, direction, duration, kSlideStep, false);
}

// --- sending ---

void ZelvakEditContents::startPartyDefineAPI(std::function<void()> continuation) {
    // Kept as a member because a retry calls startAPI alone and must still lead where the player
    // was going.
    mContinuation = std::move(continuation);
    startAPI();
}

void ZelvakEditContents::startAPI() {
    // The cheaper local check comes first. If it fails, or the network check after it does,
    // nothing is sent and the continuation does not run; the edits remain in mCopies.
    if (isPartyCostOver()) {
        showMessageDialog("", kCostOverMessage, nullptr);
        return;
    }
    if (!requireNetwork()) return;
    // The party on screen goes along as the current one, with -1 if there is none. Every copy is
    // sent, whether it was changed or not.
    const Data::UserPartyInfo* current = getWorkingCopy(getCurrentPageIndex());
    std::vector<const Data::UserPartyInfo*> parties;
    for (const Data::UserPartyInfo& copy : mCopies)
        parties.push_back(&copy);
    requestStarted(
        API::PartyDefine::getInstance()->request(this, 0, current ? current->getPartyId() : -1, parties));
}

void ZelvakEditContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    // The continuation changes the page; without one the menu must not stay blocked.
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOff();
    // Runs a copy, because the continuation may replace this page and destroy mContinuation while
    // it is still executing.
    if (std::function<void()> then = mContinuation) then();
}

void ZelvakEditContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    // For these two answers a successful change to the data sync scene ends the matter. If that
    // change does not happen, the failure is handled like any other, with the retry dialog.
    if ((API::isMaintenance(response) || API::isVersionUp(response)) && replaceDataSyncScene()) return;
    if (MenuFrameInterface* frame = getMenuFrame()) frame->tapBlockOff();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The delay runs on the scene rather than on this page, so the captured reference is what
    // keeps the page and its unsent edits alive until the dialog opens.
    engine::RefPtr<ZelvakEditContents> self(this);
    scene->runAction(
        engine::Sequence::create({engine::DelayTime::create(kRequestResultDelay),
                                  engine::CallFunc::create([self] { self->showRetryDialog(); })}));
}

void ZelvakEditContents::showRetryDialog() {
    // Both answers hold the page alive while the dialog is open. Yes repeats the whole of
    // startAPI, checks included, with the stored continuation. No goes to the creature top instead
    // of the place the player had chosen, and the edits are lost with the page's copies.
    engine::RefPtr<ZelvakEditContents> self(this);
    showYesNoDialog(
        "", kRetryMessage, [self] { self->startAPI(); },
        [self] {
            if (ContentsAreaManagerInterface* manager = self->getManager())
                manager->requestChangeContents(ZelvakTopContents::create(), ContentsChangeDirection::Back,
                                               true);
        });
}

}  // namespace Fenwaro::Scenes::Menu
