/*
 * Stacks a talisman icon and a creature icon of the same species and cross-fades from the first to
 * the second on request. The children are not held in members: the getters and the fade find them
 * by the tags given in init.
 */
#include "game/scenes/common/OfudaToZelvakIconLayer.h"

#include "engine/scene/Sprite.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes {

OfudaToZelvakIconLayer::~OfudaToZelvakIconLayer() = default;

OfudaToZelvakIconLayer* OfudaToZelvakIconLayer::create(int userZelvakId, bool isNew) {
    return engine::createWithInit<OfudaToZelvakIconLayer>(
        [&](OfudaToZelvakIconLayer& layer) { return layer.initWithUserZelvakId(userZelvakId, isNew); });
}

bool OfudaToZelvakIconLayer::initWithUserZelvakId(int userZelvakId, bool isNew) {
    // The owned id only serves to find the record; both icons are built from the species id it
    // holds.
    const Data::UserZelvakInfo* info =
        Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(userZelvakId);
    if (!info || !engine::Layer::init()) return false;
    ZelvakIcon* ofuda = ZelvakIcon::createAsOfuda(info->getId());
    ZelvakIcon* zelvak = ZelvakIcon::createWithZelvakID(info->getId());
    if (!ofuda || !zelvak) return false;
    // Starts transparent so that only the talisman shows, although the creature lies above it in
    // z-order.
    Keltra::setOpacityRecursive(zelvak, 0);
    addChild(ofuda, 0, kOfudaTag);
    addChild(zelvak, 1, kZelvakTag);
    if (isNew) {
        engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_new.png");
        if (!mark) return false;
        mark->setPosition(20, 35);
        addChild(mark, 2, kNewTag);
    }
    return true;
}

void OfudaToZelvakIconLayer::changeToZelvak(float seconds) {
    // Both fades start together and last equally long. The "new" mark is a child of the layer, not
    // of either icon, so it stays visible throughout.
    Keltra::runFadeOutWithChildren(getOfudaIcon(), seconds);
    Keltra::runFadeInWithChildren(getZelvakIcon(), seconds);
}

ZelvakIcon* OfudaToZelvakIconLayer::getOfudaIcon() const {
    return static_cast<ZelvakIcon*>(getChildByTag(kOfudaTag));
}

ZelvakIcon* OfudaToZelvakIconLayer::getZelvakIcon() const {
    return static_cast<ZelvakIcon*>(getChildByTag(kZelvakTag));
}

engine::Sprite* OfudaToZelvakIconLayer::getNewSprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kNewTag));
}

}  // namespace Fenwaro::Scenes
