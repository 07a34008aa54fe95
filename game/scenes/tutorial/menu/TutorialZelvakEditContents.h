#pragma once

#include "engine/base/Geometry.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakEditContents.h"

namespace Fenwaro::Scenes::Tutorial {
class ZelvakEditContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::ZelvakEditContents> : ContentsInfoOf<ZelvakEditContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's party editor: the first party only, and of it only the empty third member slot acts;
// the creature chosen there goes in, then the quest tab is lit with a message. Leaving stores progress 3
// once the parties were taken by the server; a failed send offers only to send again.
class ZelvakEditContents
    : public Menu::ContentsAreaCreateHelper<ZelvakEditContents, Menu::ZelvakEditContents> {
public:
    static constexpr int kTargetMemberSlot = 2;
    static constexpr float kGuideDelay = 0.4f;
    static constexpr int kProgressEdited = 3;
    // Lower-left corners of the spotlight boxes, from the visible centre, and their arrows' heights.
    static constexpr engine::Vec2 kSlotBox{80, 676};
    static constexpr float kSlotArrowY = 783;
    static constexpr engine::Vec2 kOfferedBox{78, 734};
    static constexpr float kOfferedArrowY = 841;
    static constexpr const char* kAddedMessage = "%sがパーティに追加されたよ。次のクエストに進もう！";
    static constexpr const char* kRetryMessage =
        "通信に失敗しました。\n電波の良いところで、再度お試しください。";

    void initContents() override;
    void onFinishEnterAnimation() override;
    void runExitAnimation(Menu::ContentsChangeDirection direction, float duration) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;

    void onZelvakPartyBossTapped(UserZelvakIcon*) override {}
    void onZelvakPartyBossLongTapped(UserZelvakIcon*) override {}
    void onZelvakPartyMemberTapped(UserZelvakIcon*, int) override {}
    void onZelvakPartyMemberLongTapped(UserZelvakIcon*, int) override {}
    void onZelvakPartyMemberBlankTapped(UserZelvakIcon* icon, int memberIndex) override;
    void onZelvakEditSelectFinished(int pageIndex) override;
    void onZelvakEditSelectIconLongTapped(int) override {}

    bool isPartyDefined() const { return mPartyDefined; }

protected:
    void showRetryDialog() override;

private:
    // Runs `then` after the guide's delay, unless the page has gone.
    void afterGuideDelay(std::function<void()> then);

    bool mPartyDefined = false;
};

}  // namespace Fenwaro::Scenes::Tutorial
