#pragma once

#include <vector>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/gacha/GachaDrawContents.h"

namespace Fenwaro::Scenes::Menu {

// The stone gacha: one draw for five stones.
class GachaZelvakStoneContents
    : public ContentsAreaCreateHelper<GachaZelvakStoneContents, GachaDrawContents> {
public:
    static constexpr int kStonesPerDraw = 5;
    static constexpr float kSceneFadeSeconds = 0.4f;

    void initContents() override;
    void refreshAllView() override;
    void onTapOnce();
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    // Opens the gacha scene with the draw's results; the tutorial goes its own way.
    virtual void replaceScene(const std::vector<int>& results, const std::vector<int>& discoveries);

protected:
    int getCategory() const override { return 1; }
};

}  // namespace Fenwaro::Scenes::Menu
