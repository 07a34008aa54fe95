/*
 * Builds a scrolling grid of creature icons from the user's data or the master data and passes
 * taps on to one listener. The list type decides which creatures appear, whether their icons can
 * be found by id and whether blank places fill the rest. Icons are gathered first and positioned
 * afterwards, since the content height depends on their number. Touch handling marks a touch as a
 * drag once it moves far enough, and the tap handlers then ignore it. setListener has to be called
 * before taps reach a page.
 */
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Events.h"
#include "engine/scene/LabelBMFont.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/FontNames.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/zelvak/DiscoverZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakIconListViewListener.h"

namespace Fenwaro::Scenes::Menu {

namespace {

constexpr float kViewWidth = 720;
constexpr float kViewHeight = 673;
constexpr float kViewY = 270;
constexpr float kNumberScale = 0.35f;
constexpr int kNumberZ = 1000;
constexpr int kMaxBoxPlaces = 1000;

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

}  // namespace

ZelvakIconListView* ZelvakIconListView::create(ListType type, bool withRemoveIcon, float bottomMargin) {
    return engine::createWithInit<ZelvakIconListView>(
        [&](ZelvakIconListView& v) { return v.initWithListType(type, withRemoveIcon, bottomMargin); });
}

float ZelvakIconListView::contentHeight(int places, float bottomMargin) {
    // Rounds up to whole rows: if kColumns were 5, 11 places would give 3 rows. The first row is
    // covered by kBaseHeight, so only the other two add kPitch, and an empty grid still has the
    // base height.
    const int rows = (std::max(places, 0) + kColumns - 1) / kColumns;
    return static_cast<float>(std::max(rows - 1, 0)) * kPitch + kBaseHeight + bottomMargin;
}

// Rows are counted from the top, while y grows upwards, so the height must be the one from
// contentHeight. If kColumns were 5, index 7 would be column 2 of row 1.
engine::Vec2 ZelvakIconListView::placePosition(int index, float height) {
    return {kFirstX + kPitch * static_cast<float>(index % kColumns),
            height - kTopInset - kPitch * static_cast<float>(index / kColumns)};
}

bool ZelvakIconListView::initWithListType(ListType type, bool withRemoveIcon, float bottomMargin) {
    if (!ScrollView::initWithViewSize({kViewWidth, kViewHeight}, nullptr)) return false;
    mListType = type;
    setPosition(0, kViewY);
    setDirection(Direction::Vertical);

    // Only these two types tag their icons with the creature's id; getIcon relies on the same
    // pair.
    const bool owned = type == UserAll || type == UserEvolvable;
    // Added first so that it takes the first place in the grid.
    if (owned && withRemoveIcon) addIcon(UserZelvakIcon::createWithIconType(ZelvakIcon::Type::Remove), -1);

    if (type == MasterAll) {
        for (const auto& master :
             Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfoList().records()) {
            if (!master->isDelivery()) continue;
            DiscoverZelvakIcon* icon = DiscoverZelvakIcon::createWithZelvakID(master->getId());
            if (!icon) continue;
            engine::LabelBMFont* number = engine::LabelBMFont::create("No." + std::to_string(master->getId()),
                                                                      ResourcesPath::Font::ZelvakWhite64);
            number->setPosition(55, 0);
            number->setScale(kNumberScale);
            icon->addChild(number, kNumberZ);
            addIcon(icon, -1);
        }
    } else {
        const auto* masters = Data::Local::ZelvakDataManager::getInstance();
        for (const auto& zelvak : user().getUserZelvakInfoList()) {
            // Leaves out species without an evolution rule, so each icon in this list leads to a
            // page that has one.
            if (type == UserEvolvable && !masters->getZelvakEvolutionRequirementInfo(zelvak->getId()))
                continue;
            UserZelvakIcon* icon = UserZelvakIcon::createWithUserZelvakID(zelvak->getUserZelvakId());
            if (!icon) continue;
            // The offset must match the one in getIcon, or lookups by id find nothing.
            addIcon(icon, owned ? zelvak->getUserZelvakId() + kUserTagOffset : -1);
        }
        if (type == UserBox) {
            // Never fewer places than creatures, whatever the box's capacity says.
            // A box capacity from the server is bounded, so a wrong one cannot build without end.
            const int capacity = std::min(user().getMaxZelvakBox(), kMaxBoxPlaces);
            // Starts at the number of creatures: 48 with a capacity of 50 gives two blanks, 60
            // gives none.
            for (int i = static_cast<int>(mIcons.size()); i < capacity; ++i)
                addIcon(UserZelvakIcon::createWithIconType(ZelvakIcon::Type::Blank2), -1);
        }
    }

    // The height is known only now, and placePosition measures from it, so positions are set in a
    // second pass.
    const float height = contentHeight(static_cast<int>(mIcons.size()), bottomMargin);
    setContainerSize({kViewWidth, height});
    for (std::size_t i = 0; i < mIcons.size(); ++i)
        mIcons[i]->setPosition(placePosition(static_cast<int>(i), height));
    // Shows the first row at the start; offset 0 would show the end of a long list.
    setContentOffset(minContainerOffset());
    return true;
}

void ZelvakIconListView::addIcon(ZelvakIcon* icon, int tag) {
    // An icon that could not be created is dropped here, before it can leave a gap in the grid.
    if (!icon) return;
    if (tag >= 0) icon->setTag(tag);
    // Icons report to the list, not to the page, so that drags can be filtered out.
    icon->setTapListener(this);
    getContainer()->addChild(icon);
    mIcons.push_back(icon);
}

void ZelvakIconListView::setListener(ZelvakIconListViewListener* listener) {
    // One object serves as tap listener and scroll delegate. Both are plain pointers, so it must
    // stay alive while the grid can report to it.
    mListener = listener;
    setDelegate(listener);
}

void ZelvakIconListView::changeUseLabelInEachParty(const Data::UserPartyInfo* party) {
    for (ZelvakIcon* icon : mIcons)
        if (auto* owned = dynamic_cast<UserZelvakIcon*>(icon)) owned->changeUseLabelInEachParty(party);
}

void ZelvakIconListView::changeUseLabelInAllParty() {
    for (ZelvakIcon* icon : mIcons)
        if (auto* owned = dynamic_cast<UserZelvakIcon*>(icon)) owned->changeUseLabelInAllParty();
}

void ZelvakIconListView::showLevel() {
    for (ZelvakIcon* icon : mIcons)
        if (auto* owned = dynamic_cast<UserZelvakIcon*>(icon)) owned->showLevel();
}

// The box and the encyclopedia give null, since their icons carry no such tag. An id not in the
// list gives null as well.
ZelvakIcon* ZelvakIconListView::getIcon(int userZelvakId) const {
    if (mListType != UserAll && mListType != UserEvolvable) return nullptr;
    return dynamic_cast<ZelvakIcon*>(getContainer()->getChildByTag(userZelvakId + kUserTagOffset));
}

std::vector<engine::RefPtr<ZelvakIcon>> ZelvakIconListView::getAllIcons() const {
    // The copies hold references, which keeps the icons alive while a caller works through them.
    return {mIcons.begin(), mIcons.end()};
}

void ZelvakIconListView::onIconTapped(ZelvakIcon* icon) {
    // A finger lifted after a swipe must not count as a choice.
    if (mDragged || !mListener) return;
    if (icon->getIconType() == ZelvakIcon::Type::Remove)
        mListener->onZelvakIconRemoveTapped(icon);
    else
        mListener->onZelvakIconTapped(icon);
}

void ZelvakIconListView::onIconLongTapped(ZelvakIcon* icon) {
    if (mDragged || !mListener) return;
    // A long tap on the remove icon acts like a short one, as it has no status to show.
    if (icon->getIconType() == ZelvakIcon::Type::Remove)
        mListener->onZelvakIconRemoveTapped(icon);
    else
        mListener->onZelvakIconLongTapped(icon);
}

bool ZelvakIconListView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    // Reset for each accepted touch; otherwise one swipe would block all later taps.
    mDragged = false;
    mTouchStart = touch->getLocation();
    return true;
}

void ZelvakIconListView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    // The distance is measured from where the touch began, on either axis. Once set, the mark
    // stays for the whole touch, even if the finger returns.
    if (std::abs(p.x - mTouchStart.x) > mSwipeThreshold || std::abs(p.y - mTouchStart.y) > mSwipeThreshold)
        mDragged = true;
    const float dy = p.y - touch->getPreviousLocation().y;
    // Content shorter than the view stays where it is.
    const float minY = minContainerOffset().y;
    // This also keeps the clamp below valid, which needs its lower bound not to exceed 0.
    if (minY > 0) return;
    const engine::Vec2 offset = getContentOffset();
    // Stops the content at both ends: with minY = -327, an offset of -10 and a move of 30 would
    // give 20 and is held at 0.
    setContentOffset({offset.x, std::clamp(offset.y + dy, minY, 0.0f)});
}

}  // namespace Fenwaro::Scenes::Menu
