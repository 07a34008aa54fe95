#pragma once

#include <vector>

#include "game/scenes/common/ZelvakIconTapListener.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"

namespace Fenwaro::Scenes::Menu {

class PageControlView;
class PageScrollView;
class QuestParty;

// The party confirmation: the player's parties one page each, joined by the chosen helper's leader.
// "挑戦する" starts the quest with the party on screen and hands the player over to the battle.
class QuestSelectPartyContents : public ContentsAreaCreateHelper<QuestSelectPartyContents>,
                                 public ZelvakIconTapListener {
public:
    static constexpr int kStartTag = 0;
    static constexpr int kButtonTag = 4;
    static constexpr int kNameBaseTag = 5;
    static constexpr int kBackdropTag = 6;
    static constexpr int kContainerTag = 7;
    static constexpr int kDungeonNameTag = 1;
    static constexpr int kStageNameTag = 2;
    static constexpr int kPageControlTag = 1000;
    static constexpr int kHelperIconTag = 1001;
    static constexpr float kTouchLower = 340;
    static constexpr float kTouchUpper = 780;
    static constexpr float kStairsStep = 0.25f;
    static constexpr float kMusicFadeSeconds = 1.0f;
    static constexpr float kBattleFadeSeconds = 0.4f;
    static constexpr int kStatusSceneOwn = 2;
    static constexpr int kStatusSceneFriendLeader = 3;

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;

    virtual void initContents(int dungeonId, int stageId, int helperUserId, std::vector<int> candidateIds);
    virtual void onIconTapped(ZelvakIcon* icon) override { onIconLongTapped(icon); }
    virtual void onIconLongTapped(ZelvakIcon* icon) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void onTapChallenge();
    void startAPI();

    engine::Node* getLayoutNode() const { return mLayout; }
    const std::vector<QuestParty*>& getPartyPages() const { return mPartyPages; }
    PageScrollView* getPageScrollView() const;
    int getHelperUserId() const { return mHelperUserId; }

protected:
    // Replaces the menu by the battle the quest leads to. False while the guard is closed or when the
    // battle cannot be built.
    virtual bool replaceSceneWithBattle();

    engine::Node* mLayout = nullptr;
    std::vector<QuestParty*> mPartyPages;
    int mDungeonId = -1;
    int mStageId = -1;
    int mHelperUserId = -1;
    std::vector<int> mCandidateIds;

private:
    // Replaces the menu by the battle, on later frames while another scene change runs.
    void startBattle();
    PageControlView* pageControl() const;

    bool mStarting = false;
};

}  // namespace Fenwaro::Scenes::Menu
