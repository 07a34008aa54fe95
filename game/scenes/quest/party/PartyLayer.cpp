/*
 * Keeps six creature slots in a row and turns touches on their icons into slot numbers for one
 * listener. A rebuild empties the row first, then makes the slots from left to right and registers
 * the panel on each icon. An icon reports only itself, so the panel looks it up among the slots;
 * an unknown icon or an unset listener ends the call quietly.
 */
#include "game/scenes/quest/party/PartyLayer.h"

namespace Fenwaro::Scenes::Quest {

PartyLayer* PartyLayer::createWithPartyZelvakIDs(const ZelvakIDs& ids) {
    return engine::createWithInit<PartyLayer>(
        [&](PartyLayer& layer) { return layer.initWithPartyZelvakIDs(ids); });
}

bool PartyLayer::initWithPartyZelvakIDs(const ZelvakIDs& ids) {
    if (!engine::Layer::init()) return false;
    setContentSize({720, 150});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    return resetMembers(ids);
}

PartyLayer::~PartyLayer() {
    // The icons may outlive the panel in a running action; they must not call back into it.
    for (const auto& slot : mIcons)
        if (slot && slot->getIcon()) slot->getIcon()->setTapListener(nullptr);
}

void PartyLayer::removeIcons() {
    for (auto& slot : mIcons) {
        if (!slot) continue;
        // Cut off before the slot goes, since an icon held elsewhere could still report a touch.
        if (slot->getIcon()) slot->getIcon()->setTapListener(nullptr);
        slot->removeFromParentAndCleanup(true);
        slot = nullptr;
    }
    mMemberIds.fill(-1);
}

bool PartyLayer::resetMembers(const ZelvakIDs& ids) {
    removeIcons();
    for (int i = 0; i < kSlotCount; ++i) {
        // Stored before the slot is built, so after a failure getMemberId gives this id while
        // getIcon gives null.
        mMemberIds[i] = ids[i];
        PartyZelvakIcon* slot = PartyZelvakIcon::createWithZelvakID(ids[i], i == kHelperSlot);
        if (!slot) return false;
        // Slots are 120 apart, with centres from 60 to 660 across the 720.
        slot->setPosition(120.0f * i + 60, 75);
        slot->getIcon()->setTapListener(this);
        addChild(slot);
        mIcons[i] = slot;
    }
    return true;
}

int PartyLayer::getIndexWithZelvak(const ZelvakIcon* icon) const {
    if (!icon) return -1;
    for (int i = 0; i < kSlotCount; ++i)
        if (mIcons[i] && mIcons[i]->getIcon() == icon) return i;
    return -1;
}

PartyZelvakIcon* PartyLayer::getIcon(int index) const {
    return index >= 0 && index < kSlotCount ? mIcons[index].get() : nullptr;
}

void PartyLayer::onIconTapped(ZelvakIcon* icon) {
    const int slot = getIndexWithZelvak(icon);
    if (slot >= 0 && mListener) mListener->onPartyIconTapped(slot);
}

void PartyLayer::onIconLongTapped(ZelvakIcon* icon) {
    const int slot = getIndexWithZelvak(icon);
    if (slot >= 0 && mListener) mListener->onPartyIconLongTapped(slot);
}

void PartyLayer::onIconTouchBegan(ZelvakIcon* icon) {
    const int slot = getIndexWithZelvak(icon);
    if (slot >= 0 && mListener) mListener->onPartyIconTouchBegan(slot);
}

void PartyLayer::onIconTouchEnded(ZelvakIcon* icon) {
    const int slot = getIndexWithZelvak(icon);
    if (slot >= 0 && mListener) mListener->onPartyIconTouchEnded(slot);
}

}  // namespace Fenwaro::Scenes::Quest
