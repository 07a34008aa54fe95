#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/ControlSlider.h"
#include "engine/ui/WebView.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/widgets/MenuTab.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Menu {

class MenuNotificationDialogLayer;

// The scene of the whole menu: status bar, navigation bar, info ticker, the page area and six tabs. It
// shows one page at a time and switches pages with the page-change sequence; on a cold entry it slides
// the frame in and runs the start-up dialogs. Entered from data sync, the battle, the gacha, evolution
// and reinforce scenes; the tutorial derives its own from it.
class MenuScene : public Keltra::BaseScene,
                  public Keltra::CreateFuncTemplate<MenuScene>,
                  public ContentsAreaManagerInterface,
                  public MenuFrameInterface {
public:
    // Which page the scene opens on; 7 once the first entry is over.
    enum EntranceType : int {
        Home = 0,
        QuestResult = 1,
        ZelvakStoneGacha = 2,
        FriendGacha = 3,
        Tutorial = 4,
        EvolutionBaseSelect = 5,
        Reinforce = 6,
        Entered = 7,
    };
    // The base creature's id of the Reinforce entrance, in the value map.
    static constexpr const char* kReinforceBaseKey = "init_value_key_reinforce";
    static constexpr int kPartyEditContentsId = 1000;
    static constexpr float kChangeSeconds = 0.45f;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kTickerSpeed = 190;

    MenuScene() = default;
    ~MenuScene() override;
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    // Registers the menu as the scene data sync hands over to.
    static void registerHandOver();

    virtual bool initSceneWithArgs(EntranceType entrance = Home, const engine::ValueMap& value = {});
    bool requestChangeContents(ContentsArea* next, ContentsChangeDirection direction, bool playSE) override;
    bool onRequestedSceneTransition() override { return true; }
    virtual void onTapHome(engine::Ref* sender, engine::ControlEvent event);
    virtual void onTapQuest(engine::Ref* sender, engine::ControlEvent event);
    virtual void onTapZelvak(engine::Ref* sender, engine::ControlEvent event);
    virtual void onTapShop(engine::Ref* sender, engine::ControlEvent event);
    virtual void onTapGacha(engine::Ref* sender, engine::ControlEvent event);
    virtual void onTapFriend(engine::Ref* sender, engine::ControlEvent event);
    // On the party-editing page: sends the parties first and changes to `item`'s top (or back to the
    // creature top) once they are taken; true. False on any other page.
    virtual bool startPartyDefineAPI(MenuTabItem::ItemType item, bool fromBack);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void tapBlockOn() override;
    void tapBlockOff() override;
    void addChildToFront(engine::Node* node) override;
    void setTabItemSelected(MenuTabItem::ItemType item, bool selected) override;
    void reloadUserData() override;
    void reloadUserDataForQuestResult() override;
    void reloadUserLevel(int level) override;
    void reloadUserEXPGauge(float ratio) override;
    void reloadUserZelvakStone(int stones) override;
    void reloadUserStamina(int stamina) override;

    // Places the page, makes this scene its manager and adds it to the inner (else the outer) base.
    void addChildToContentsBase(ContentsArea* page, bool inner);
    void setContentsTitle(ContentsArea* page);
    void onTapTabItem(MenuTabItem::ItemType item, ContentsArea* page);
    void onTapBack();
    // One step of the music's fade toward 0.3, every frame until it is there.
    void volumeDown(float dt);
    // The opening: the frame slides in, the curtains open, then the start-up dialogs.
    void runActionInit();

    engine::Node* getRootNode() const { return mRootNode.get(); }
    MenuTab* getMenuTab() const { return mMenuTab.get(); }
    ContentsArea* getCurrentContents() const { return mCurrentContents.get(); }
    ContentsArea* getNextContents() const { return mNextContents.get(); }
    bool isTapBlocked() const { return mIsTapBlocked; }
    int getEntranceType() const { return mEntranceType; }
    bool isExitAsked() const { return mIsExitAsked; }
    bool isNotificationDialogOpen() const { return mIsNotificationDialogOpen; }
    bool isMailDialogOpen() const { return mIsMailDialogOpen; }
    // The open start-up panel (notices or mail), or null.
    Keltra::NodeDialog* getStartupDialog() const { return mStartupDialog.get(); }

protected:
    // The ticker of `page` under the navigation bar, started over.
    void startContentsInfo(ContentsArea* page);
    // A subclass's own first page, added like the entrances' pages.
    void setFirstContents(ContentsArea* page, bool inner);

private:
    void buildFrame();
    void addFirstContents(const engine::ValueMap& value);
    void prepareIntro();
    ContentsArea* createTopContents(MenuTabItem::ItemType item);
    void finishChangeContents();
    void updateStaminaClock();
    void askExit();

    void showMaintenanceNotice();
    void showNotificationDialog();
    void attachNotificationWebView(MenuNotificationDialogLayer* layer);
    void closeNotificationDialog();
    void showLoginBonus();
    void showMailDialog();
    void closeMailDialog();
    void removeStartupDialog();

    engine::RefPtr<engine::Node> mRootNode;
    std::unique_ptr<MenuTab> mMenuTab;
    bool mIsTapBlocked = false;
    int mEntranceType = Home;
    engine::RefPtr<Keltra::NodeDialog> mStartupDialog;
    bool mIsExitAsked = false;
    bool mIsNotificationDialogOpen = false;
    bool mIsMailDialogOpen = false;
    engine::RefPtr<ContentsArea> mCurrentContents;
    engine::RefPtr<ContentsArea> mNextContents;

    // A start-up panel's OK counts once, however many presses arrive while it hides.
    bool mIsStartupDialogClosing = false;
    // The mail panel's OK opens the mail page: there are unread mails.
    bool mOpenMailOnClose = false;
    engine::RefPtr<engine::WebView> mWebView;
    engine::RefPtr<engine::ControlSlider> mExperienceGauge;
    engine::RefPtr<engine::ControlSlider> mStaminaGauge;
};

}  // namespace Fenwaro::Scenes::Menu
