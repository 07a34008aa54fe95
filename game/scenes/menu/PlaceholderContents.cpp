/*
 * Builds an empty page whose id, title, info text and sub-page flag come from a description passed
 * at run time, not from its class.
 */
#include "game/scenes/menu/PlaceholderContents.h"

#include "engine/base/Ref.h"

namespace Fenwaro::Scenes::Menu {

PlaceholderContents* PlaceholderContents::create(const ContentsInfo& info) {
    auto* page = engine::createWithInit<PlaceholderContents>();
    if (!page) return nullptr;
    page->initLayerConfig();
    page->setContentsId(info.id);
    page->setTitle(info.title);
    page->setInfoText(info.info);
    page->setSubContents(info.subPage);
    return page;
}

}  // namespace Fenwaro::Scenes::Menu
