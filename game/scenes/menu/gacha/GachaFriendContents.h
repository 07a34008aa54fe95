#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/gacha/GachaDrawContents.h"

namespace Fenwaro::Scenes::Menu {

// The friend-point gacha: one draw for 200 points, or as many as the points pay for, ten at most.
class GachaFriendContents : public ContentsAreaCreateHelper<GachaFriendContents, GachaDrawContents> {
public:
    static constexpr int kOnceLeftTag = 7, kOnceCentreTag = 8;
    static constexpr int kPointsPerDraw = 200;
    static constexpr int kMaxDraws = 10;

    void initContents() override;
    void refreshAllView() override;
    void onTapOnce();
    void onTapMany();
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;

    int getDrawCount() const { return mDrawCount; }

protected:
    int getCategory() const override { return 0; }

private:
    int mDrawCount = -1;
};

}  // namespace Fenwaro::Scenes::Menu
