// The party editor's parts: the numeral converter, a slot, a party page and the selection overlay.
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "game/data/resources/FontNames.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/ScrollBarFactory.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakBMFontConverter.h"
#include "game/scenes/menu/zelvak/ZelvakEditSelectLayer.h"
#include "game/scenes/menu/zelvak/ZelvakEditSelectListener.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/menu/zelvak/ZelvakParty.h"
#include "game/scenes/menu/zelvak/ZelvakPartyListener.h"
#include "game/scenes/menu/zelvak/ZelvakStatus.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

// --- numeral converter ---

std::string ZelvakBMFontConverter::convert(const std::string& text, FontColor color) {
    // Each input byte yields exactly one output byte, so the result is as long as the text and the
    // space reserved here is enough.
    std::string glyphs;
    glyphs.reserve(text.size());
    for (const char c : text) {
        // Characters without a glyph of their own, such as the spaces that pad a number, keep 1.
        int v = 1;
        // The digits follow the five symbols: '0' becomes 7 and '9' becomes 16, so v stays within
        // 1 to 16.
        if (c >= '0' && c <= '9')
            v = c - '0' + 7;
        else if (c == '%')
            v = 2;
        else if (c == '+')
            v = 3;
        else if (c == '-')
            v = 4;
        else if (c == '.')
            v = 5;
        else if (c == '/')
            v = 6;
        // Each colour owns a run of 16 codes, which v fills exactly, so the colours do not
        // overlap. With a colour value of 1, "-7" becomes 16 + 10 + 4 = 30 and 16 + 10 + 14 = 40.
        glyphs.push_back(static_cast<char>(16 * static_cast<int>(color) + 10 + v));
    }
    return glyphs;
}

// --- one slot ---

namespace {

// Right edge shared by the slot's figures, which are anchored there so that numbers of different
// lengths line up.
constexpr float kStatusLabelX = 111;
// Height of the first figure. Each later one stands a pitch lower: tag 1 at 131, tag 2 at 107,
// down to tag 5 at 35.
constexpr float kStatusLabelTop = 131;
constexpr float kStatusLabelPitch = 24;

}  // namespace

ZelvakStatus* ZelvakStatus::create(int userZelvakId, bool boss, ZelvakIconTapListener* listener) {
    return engine::createWithInit<ZelvakStatus>(
        [&](ZelvakStatus& s) { return s.initWithStatus(userZelvakId, boss, listener); });
}

bool ZelvakStatus::initWithStatus(int userZelvakId, bool boss, ZelvakIconTapListener* listener) {
    if (!Layer::init()) return false;
    UserZelvakIcon* icon = UserZelvakIcon::createWithUserZelvakID(userZelvakId);
    // When no icon can be made for the id, the slot falls back to the icon for -1, so an empty
    // place can still be shown and tapped. Creation fails only if that icon is missing too.
    if (!icon) icon = UserZelvakIcon::createWithUserZelvakID(-1);
    if (!icon) return false;
    icon->setPosition(56, 209);
    icon->setTapListener(listener);
    addChild(icon, 0, IconTag);
    for (int tag = LevelTag; tag <= RecoverTag; ++tag) {
        engine::LabelBMFont* label = engine::LabelBMFont::create("", ResourcesPath::Font::Bitmap);
        label->setAnchorPoint({1, 0.5f});
        label->setScale(0.6f);
        label->setPosition(kStatusLabelX, kStatusLabelTop - kStatusLabelPitch * static_cast<float>(tag - 1));
        // The bitmap labels take no shadow: the boss's figures stay black, the members' dark red.
        label->setColor(boss ? engine::Color3B{0, 0, 0} : engine::Color3B{100, 15, 14});
        addChild(label, 1, tag);
    }
    // This comes last because changeStatus finds the icon and the labels by their tags, and the
    // labels have been created without text.
    changeStatus(userZelvakId, boss);
    return true;
}

UserZelvakIcon* ZelvakStatus::getIcon() const {
    return dynamic_cast<UserZelvakIcon*>(getChildByTag(IconTag));
}

engine::LabelBMFont* ZelvakStatus::getLabel(Tag tag) const {
    return dynamic_cast<engine::LabelBMFont*>(getChildByTag(tag));
}

// Updates the slot in place, so its icon keeps its tap listener. A negative id and an id the user
// data does not know both leave a blank icon and empty figures. The figures' colour was chosen in
// initWithStatus and is not touched here.
void ZelvakStatus::changeStatus(int userZelvakId, bool) {
    const Data::UserZelvakInfo* zelvak =
        userZelvakId < 0 ? nullptr
                         : Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(userZelvakId);
    UserZelvakIcon* icon = getIcon();
    if (icon) {
        if (zelvak)
            icon->updateIconType(ZelvakIcon::Type::Zelvak, userZelvakId);
        else
            icon->updateIconType(ZelvakIcon::Type::Blank2, -1);
    }
    // The order must follow the tags from LevelTag to RecoverTag, because the loop below reads the
    // entry at tag - 1.
    const int values[] = {zelvak ? zelvak->getLevel() : 0, zelvak ? zelvak->getCost() : 0,
                          zelvak ? zelvak->getCurHp() : 0, zelvak ? zelvak->getCurAttack() : 0,
                          zelvak ? zelvak->getCurRecovery() : 0};
    for (int tag = LevelTag; tag <= RecoverTag; ++tag) {
        // The text stays empty without a creature, which wipes the figures of the one shown
        // before. Otherwise the number is padded to four places, so 57 becomes two spaces and
        // "57".
        char text[16] = "";
        if (zelvak) std::snprintf(text, sizeof text, "%4d", values[tag - 1]);
        if (engine::LabelBMFont* label = getLabel(static_cast<Tag>(tag))) label->setString(text);
    }
}

// --- one party page ---

ZelvakParty* ZelvakParty::create(const Data::UserPartyInfo* party, ZelvakPartyListener* listener) {
    return engine::createWithInit<ZelvakParty>(
        [&](ZelvakParty& p) { return p.initWithParty(party, listener); });
}

bool ZelvakParty::initWithParty(const Data::UserPartyInfo* party, ZelvakPartyListener* listener) {
    if (!Layer::init() || !party) return false;
    mListener = listener;
    setContentSize({720, 1280});
    auto* background = engine::Sprite::createWithSpriteFrameName("pane_zelvik_004.png");
    background->setPosition(361, 688);
    addChild(background, 0, BackgroundTag);
    // The total is read when the page is built; changePartyInfo does not renew the number label.
    const auto parties = Data::Server::UserDataManager::getInstance()->getUserPartyInfoList().size();
    char number[32];
    // The first number is the party's id, not its place in the list. Two ints of at most 11
    // characters, the three UTF-8 bytes of the wide slash and the terminator need 26 bytes, which
    // fits the buffer.
    std::snprintf(number, sizeof number, "%d／%d", party->getPartyId(), static_cast<int>(parties));
    engine::Label* label = engine::Label::createWithTTF(number, ResourcesPath::Font::TTF, 24);
    label->setTextColor({0, 0, 0, 255});
    label->enableOutline({255, 255, 255, 255}, 3);
    label->setPosition(402, 294);
    background->addChild(label, 1);
    // The slots are children of the background, not of the page, and getStatus looks for them
    // there. The page passes itself as the listener, so a tap on a slot's icon arrives in
    // onIconTapped or onIconLongTapped.
    ZelvakStatus* boss = ZelvakStatus::create(party->getBossZelvakId(), true, this);
    if (!boss) return false;
    boss->setPosition(38, 0);
    background->addChild(boss, 1, BossTag);
    for (int i = 0; i < Data::UserPartyInfo::kMemberCount; ++i) {
        ZelvakStatus* member = ZelvakStatus::create(party->getMemberZelvakId(i), false, this);
        if (!member) return false;
        // Members 0 to 3 stand at x 173, 297, 421 and 545.
        member->setPosition(173 + 124 * static_cast<float>(i), 0);
        background->addChild(member, 1, FirstMemberTag + i);
    }
    return true;
}

ZelvakStatus* ZelvakParty::getStatus(int memberIndex) const {
    engine::Node* background = getChildByTag(BackgroundTag);
    if (!background) return nullptr;
    // Any negative index means the boss. An index without a slot finds no child and gives null,
    // which changePartyInfo checks for.
    return dynamic_cast<ZelvakStatus*>(
        background->getChildByTag(memberIndex < 0 ? BossTag : FirstMemberTag + memberIndex));
}

void ZelvakParty::changePartyInfo(const Data::UserPartyInfo* party) {
    if (!party) return;
    if (ZelvakStatus* boss = getStatus(-1)) boss->changeStatus(party->getBossZelvakId(), true);
    for (int i = 0; i < Data::UserPartyInfo::kMemberCount; ++i)
        if (ZelvakStatus* member = getStatus(i)) member->changeStatus(party->getMemberZelvakId(i), false);
}

void ZelvakParty::onIconTapped(ZelvakIcon* icon) {
    onSlotTouched(icon, false);
}

void ZelvakParty::onIconLongTapped(ZelvakIcon* icon) {
    onSlotTouched(icon, true);
}

// The icon does not know its place, so the place is read from the tag of its parent, the slot. Tag
// 4, for example, is member 4 - 2 = 2.
void ZelvakParty::onSlotTouched(ZelvakIcon* icon, bool longTap) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    if (!owned || !mListener || !owned->getParent()) return;
    const int slot = owned->getParent()->getTag();
    if (slot == BossTag) {
        // The boss slot reports the same two events whether or not it holds a creature, so the
        // listener has to look at the icon itself.
        if (longTap)
            mListener->onZelvakPartyBossLongTapped(owned);
        else
            mListener->onZelvakPartyBossTapped(owned);
        return;
    }
    const int member = slot - FirstMemberTag;
    if (member < 0 || member >= Data::UserPartyInfo::kMemberCount) return;
    // The blank test comes before the long-tap test, so holding an empty member slot counts as a
    // plain tap on it.
    if (owned->getIconType() != ZelvakIcon::Type::Zelvak)
        mListener->onZelvakPartyMemberBlankTapped(owned, member);
    else if (longTap)
        mListener->onZelvakPartyMemberLongTapped(owned, member);
    else
        mListener->onZelvakPartyMemberTapped(owned, member);
}

// --- selection overlay ---

ZelvakEditSelectLayer* ZelvakEditSelectLayer::create(ZelvakEditSelectListener* listener,
                                                     Data::UserPartyInfo* party, int currentId, int pageIndex,
                                                     bool boss, int memberIndex) {
    return engine::createWithInit<ZelvakEditSelectLayer>([&](ZelvakEditSelectLayer& l) {
        return l.initWithSlot(listener, party, currentId, pageIndex, boss, memberIndex);
    });
}

bool ZelvakEditSelectLayer::initWithSlot(ZelvakEditSelectListener* listener, Data::UserPartyInfo* party,
                                         int currentId, int pageIndex, bool boss, int memberIndex) {
    if (!Layer::init() || !party) return false;
    mListener = listener;
    // The overlay works on the caller's party object itself: a choice is written straight into it,
    // and finish passes on only the page index.
    mParty = party;
    mCurrentId = currentId;
    mPageIndex = pageIndex;
    mBoss = boss;
    mMemberIndex = memberIndex;
    setContentSize({720, 1280});
    // A member slot holding a creature can be emptied; the boss slot never.
    mGrid = ZelvakIconListView::create(ZelvakIconListView::UserAll, !boss && currentId != -1, kBottomMargin);
    if (!mGrid) return false;
    mGrid->changeUseLabelInEachParty(party);
    mGrid->showLevel();
    mGrid->setListener(this);
    addChild(mGrid.get(), 0, kGridTag);
    mScrollBar = Fenwaro::Scenes::createScrollBar(mGrid.get());
    if (mScrollBar) addChild(mScrollBar.get(), 1, kScrollBarTag);
    // Claims and swallows touches that reach the overlay, so that the page beneath it does not
    // react while a creature is being chosen.
    mSwallow = engine::EventListenerTouchOneByOne::create();
    mSwallow->setSwallowTouches(true);
    mSwallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mSwallow.get(), this);
    return true;
}

void ZelvakEditSelectLayer::onZelvakIconTapped(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    // Once a choice has been made, further taps are ignored, so the party changes at most once per
    // overlay.
    if (!owned || mFinished || owned->getUserZelvakId() < 0) return;
    const int id = owned->getUserZelvakId();
    // A creature stands in a party once: one already here is only looked at.
    if (mParty->isInParty(id)) {
        onZelvakIconLongTapped(icon);
        return;
    }
    // The chosen creature overwrites whoever held the slot; nothing has to be cleared first.
    if (mBoss)
        mParty->setBossZelvakId(id);
    else
        mParty->setMemberZelvakId(mMemberIndex, id);
    finish();
}

void ZelvakEditSelectLayer::onZelvakIconLongTapped(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    if (!owned || mFinished || owned->getUserZelvakId() < 0 || !mListener) return;
    mListener->onZelvakEditSelectIconLongTapped(owned->getUserZelvakId());
}

void ZelvakEditSelectLayer::onZelvakIconRemoveTapped(ZelvakIcon*) {
    if (mFinished) return;
    // The creature is removed by its id rather than by the slot index, so every place holding that
    // id becomes -1. With no current creature the party stays as it is, but the overlay still
    // finishes.
    if (mCurrentId != -1) {
        if (mParty->getBossZelvakId() == mCurrentId) mParty->setBossZelvakId(-1);
        for (int i = 0; i < Data::UserPartyInfo::kMemberCount; ++i)
            if (mParty->getMemberZelvakId(i) == mCurrentId) mParty->setMemberZelvakId(i, -1);
    }
    finish();
}

void ZelvakEditSelectLayer::finish() {
    // Set before the listener is told, so a tap that arrives during or after that call has no
    // effect.
    mFinished = true;
    if (mListener) mListener->onZelvakEditSelectFinished(mPageIndex);
}

void ZelvakEditSelectLayer::scrollViewDidScroll(engine::ScrollView*) {
    // The grid gets its listener before the bar is created, and creation may yield no bar, so a
    // scroll has to cope with a missing one.
    if (mScrollBar) mScrollBar->reflectPosition();
}

}  // namespace Fenwaro::Scenes::Menu
