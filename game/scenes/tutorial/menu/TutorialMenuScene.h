#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/scenes/menu/scene/MenuScene.h"

namespace Fenwaro::Scenes::Tutorial {

class SupportLayer;

// The menu between the tutorial battles: opens the page the stored progress asks for, carries the
// guide overlay over the whole scene, ignores the back key and lets a tab act only once a page has
// enabled it.
class MenuScene : public Menu::MenuScene {
public:
    using ItemType = Menu::MenuTabItem::ItemType;

    // Height of the tab bar left dark by `showShadowOnMenuTab`.
    static constexpr float kTabBarHeight = 270;

    static MenuScene* create();
    // A new scene of the tutorial menu, or null when it cannot be set up.
    static engine::Scene* createScene();

    // The entrance and values are those of the tutorial: the stored progress picks the page.
    bool initSceneWithArgs(EntranceType entrance = EntranceType(4),
                           const engine::ValueMap& value = {}) override;
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void onTapHome(engine::Ref* sender, engine::ControlEvent event) override;
    void onTapQuest(engine::Ref* sender, engine::ControlEvent event) override;
    void onTapZelvak(engine::Ref* sender, engine::ControlEvent event) override;
    void onTapShop(engine::Ref* sender, engine::ControlEvent event) override;
    void onTapGacha(engine::Ref* sender, engine::ControlEvent event) override;
    void onTapFriend(engine::Ref* sender, engine::ControlEvent event) override;
    // The party editor sends its parties, then the tutorial dungeon list opens; on any other page the
    // dungeon list opens at once. True.
    bool startPartyDefineAPI(ItemType item, bool fromBack) override;

    SupportLayer* getSupportLayer() const { return mSupportLayer.get(); }
    // Everything dark but the tab bar.
    void showShadowOnMenuTab();
    void showSpotlightToMenuTabItem(ItemType item);
    void startArrowOnMenuTabItem(ItemType item);
    void showSpotlightAndArrowOnTableViewCell(int row);
    void disableMenuTab();
    void enableMenuTab(int item);
    bool isMenuTabEnabled(int item) const;

    void initQuestDungeonContents();
    void initQuestResultContents();
    void initZelvakTopContents();
    void initZelvakReinforceContents();

private:
    // A tab acts only when a page enabled it and no page change blocks taps.
    bool tabActs(ItemType item) const;
    void changeToQuestDungeon();
    void changeToTop(ItemType item, Menu::ContentsArea* page);
    void addFirstPage(Menu::ContentsArea* page, bool inner, ItemType tab);
    // The world rectangle of a tab item, empty when the tab is not there.
    engine::Rect tabItemRect(ItemType item) const;

    engine::RefPtr<SupportLayer> mSupportLayer;
    std::array<bool, Menu::MenuTabItem::kItemCount> mTabEnabled{};
    bool mFirstPageEntered = false;
};

}  // namespace Fenwaro::Scenes::Tutorial
