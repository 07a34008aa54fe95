/*
 * Finds the tutorial menu of a page and drives that menu's support layer: spotlight, shadow, arrow
 * and message. showBoxOver works out a place from a live icon or takes the fixed one, and ends in
 * showBox either way. The ids and names come from the owned list, its front for the first creature
 * and its back for the newest, and are read again on each call.
 */
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"

#include "engine/core/Director.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Tutorial::ZelvakGuide {

namespace {

constexpr float kQuestTabMessageY = 800;

const Data::Server::UserDataManager::List<Data::UserZelvakInfo>& owned() {
    return Data::Server::UserDataManager::getInstance()->getUserZelvakInfoList();
}

}  // namespace

MenuScene* menuOf(const Menu::ContentsArea* page) {
    return page ? dynamic_cast<MenuScene*>(page->getManager()) : nullptr;
}

float centreX() {
    return engine::Director::getInstance()->getVisibleSize().width / 2;
}

void showBox(MenuScene* menu, const engine::Vec2& corner, float arrowY) {
    SupportLayer* guide = menu ? menu->getSupportLayer() : nullptr;
    if (!guide) return;
    // A corner of (400, 676) lights the square up to (507, 783), with the arrow at x 453.5.
    guide->setSpotlight(engine::Rect{corner.x, corner.y, kBoxSide, kBoxSide});
    guide->enableShadow(0);
    guide->startArrow({corner.x + kBoxSide / 2, arrowY}, 0);
}

void showBoxOver(MenuScene* menu, const engine::Node* icon, const engine::Vec2& corner, float arrowY) {
    // A hidden or detached icon still has a rectangle, but the player sees nothing there, so it
    // counts as missing.
    if (icon && icon->isVisible() && icon->getParent()) {
        const engine::Rect box = Keltra::getRectInWorldSpace(icon);
        const engine::Vec2 middle{box.midX(), box.midY()};
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        // Only the middle is tested: an icon cut by the window's edge is still followed, while one
        // scrolled further out falls through to the fixed corner.
        if (middle.x >= 0 && middle.y >= 0 && middle.x <= visible.width && middle.y <= visible.height) {
            // An icon centred at (500, 600) gives the corner (446.5, 546.5) and an arrow at y
            // 653.5.
            const engine::Vec2 lower{middle.x - kBoxSide / 2, middle.y - kBoxSide / 2};
            showBox(menu, lower, lower.y + kBoxSide);
            return;
        }
    }
    showBox(menu, corner, arrowY);
}

void showQuestTab(MenuScene* menu, const std::string& text) {
    SupportLayer* guide = menu ? menu->getSupportLayer() : nullptr;
    if (!guide) return;
    menu->showSpotlightToMenuTabItem(Menu::MenuTabItem::Quest);
    menu->startArrowOnMenuTabItem(Menu::MenuTabItem::Quest);
    // Pages that disabled the tabs on entry rely on this call to give the player a way on.
    menu->enableMenuTab(Menu::MenuTabItem::Quest);
    guide->setMessageBox({centreX(), kQuestTabMessageY}, text);
    guide->showMessageBox(0);
}

int firstZelvakId() {
    // A null entry at this end also gives -1, so the tap handlers reject a negative id before they
    // compare.
    return owned().empty() || !owned().front() ? -1 : owned().front()->getUserZelvakId();
}

int newestZelvakId() {
    return owned().empty() || !owned().back() ? -1 : owned().back()->getUserZelvakId();
}

std::string firstZelvakName() {
    return owned().empty() || !owned().front() ? std::string() : owned().front()->getName();
}

std::string newestZelvakName() {
    return owned().empty() || !owned().back() ? std::string() : owned().back()->getName();
}

std::string withName(std::string_view text, std::string_view name) {
    std::string out(text);
    // Text without the mark comes back unchanged; "Add %s" with the name "Rex" becomes "Add Rex".
    if (const auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, name);
    return out;
}

}  // namespace Fenwaro::Scenes::Tutorial::ZelvakGuide
