#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "game/data/server/UserPartyInfo.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/PartyDefineContents.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollViewListener.h"
#include "game/scenes/menu/zelvak/ZelvakEditSelectListener.h"
#include "game/scenes/menu/zelvak/ZelvakParty.h"
#include "game/scenes/menu/zelvak/ZelvakPartyListener.h"

namespace Fenwaro::Scenes::Menu {

class PageScrollView;

// Party editing: every party as a page of boss and four members, the current party's totals below, and
// an overlay to fill a slot. Edits stay on working copies until the menu asks the page to send them all
// in one request, when the player leaves by a tab or the back key.
class ZelvakEditContents : public ContentsAreaCreateHelper<ZelvakEditContents>,
                           public PartyDefineContents,
                           public ZelvakPartyListener,
                           public ZelvakEditSelectListener,
                           public PageScrollViewListener {
public:
    // How the menu recognises this page once built.
    static constexpr int kPartyDefineContentsId = 1000;
    static constexpr int kPageControlTag = 1000;
    static constexpr int kSelectLayerTag = 1001;
    static constexpr float kTapBlockSeconds = 0.45f;
    static constexpr float kSlideTotal = 0.4f;
    static constexpr float kSlideStep = 0.25f;
    static constexpr float kSlideDistance = 1200;
    static constexpr float kLongTapDragLimit = 20;
    static constexpr const char* kCostOverMessage =
        "パーティのコストが上限を超えていますので、パーティを編成し直してください。";
    static constexpr const char* kRetryMessage =
        "通信失敗しました。再通信しますか？再通信しない場合、パーティ変更のデータは失われます。";

    // A party's figures: the owned creatures among boss and members (empty slots and ids not owned add
    // nothing); attack per element code 0-4.
    struct Totals {
        int cost = 0;
        int hp = 0;
        int recovery = 0;
        std::array<int, 5> attack{};
    };
    static Totals totalsOf(const Data::UserPartyInfo& party);

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void onZelvakPartyBossTapped(UserZelvakIcon* icon) override;
    void onZelvakPartyBossLongTapped(UserZelvakIcon* icon) override;
    void onZelvakPartyMemberTapped(UserZelvakIcon* icon, int memberIndex) override;
    void onZelvakPartyMemberLongTapped(UserZelvakIcon* icon, int memberIndex) override;
    void onZelvakPartyMemberBlankTapped(UserZelvakIcon* icon, int memberIndex) override;
    void onPageScrollViewDidChangePage() override;
    void onZelvakEditSelectFinished(int pageIndex) override;
    void onZelvakEditSelectIconLongTapped(int userZelvakId) override;

    bool canPartyDefineAPI() const override { return !mSelectLayerShown; }
    void startPartyDefineAPI(std::function<void()> continuation) override;
    void startAPI();

    PageScrollView* getPageScrollView() const;
    PageControlView* getPageControl() const { return mPageControl.get(); }
    engine::Node* getStatusPanel() const { return mPanel.get(); }
    engine::Node* getSelectLayer() const { return getChildByTag(kSelectLayerTag); }
    ZelvakParty* getParty(int pageIndex) const;
    int getCurrentPageIndex() const;
    // The working copy of that page, or null.
    const Data::UserPartyInfo* getWorkingCopy(int pageIndex) const;

    // Blocks the menu's taps, and after 0.45 s unblocks them and runs `then`.
    void runActionTapBlock(std::function<void()> then);
    void runActionEditSelectLayer(engine::Node* layer, bool show, const char* soundEffect);
    void showEditSelectLayer(int userZelvakId, bool boss, int memberIndex);
    void changeStatus();
    bool isPartyCostOverAt(int pageIndex) const;
    bool isPartyCostOver() const;

protected:
    // After a failed send: send again, or give the edits up for the creature top.
    virtual void showRetryDialog();

private:
    // The overlay slides out and goes once the taps are unblocked.
    void closeEditSelectLayer(const char* soundEffect);

    std::vector<engine::RefPtr<ZelvakParty>> mParties;
    std::vector<Data::UserPartyInfo> mCopies;
    engine::RefPtr<engine::Node> mPanel;
    engine::RefPtr<PageControlView> mPageControl;
    bool mSelectLayerShown = false;
    std::function<void()> mContinuation;
};

// The status panel under the party pages, in the numeral font; setters write a figure into its label.
namespace ZelvakEditContentsUI {
enum Tag : int {
    HolderTag = 19,
    PanelTag = 1,
    CostTag = 3,
    SlashTag = 4,
    CostMaxTag = 5,
    HpTag = 6,
    RecoverTag = 7,
    SkillNameTag = 14,
    SkillTextTag = 15,
    FirstElementTag = 20,
};
inline constexpr const char* kNumeralFont = "fonts/zelvak_numeral.fnt";

engine::Node* createLayoutNode();
engine::Node* getTotalStatusBg(engine::Node* layout);
engine::Node* getSkillName(engine::Node* layout);
void setCost(engine::Node* layout, int cost, bool over);
void setCostSlash(engine::Node* layout);
void setCostMax(engine::Node* layout, int cost);
void setHP(engine::Node* layout, int hp);
void setRecover(engine::Node* layout, int recovery);
void setElement(engine::Node* layout, int element, int attack);
}  // namespace ZelvakEditContentsUI

}  // namespace Fenwaro::Scenes::Menu
