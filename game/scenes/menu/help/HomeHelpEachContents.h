#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"

namespace Fenwaro::Scenes::Menu {

// One help entry: its title in the navigation bar and on a panel with its text.
class HomeHelpEachContents : public ContentsAreaCreateHelper<HomeHelpEachContents> {
public:
    void initContents(int helpType, const std::string& title, const std::string& text);
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;

    int getHelpType() const { return mHelpType; }
    engine::Node* getLayoutNode() const { return mLayout.get(); }

private:
    engine::RefPtr<engine::Node> mLayout;
    int mHelpType = 0;
};

// The entry's panel: a 720 x 1280 node whose layer (tag 1) holds the panel (tag 2) with the text
// (tag 4) and the header (tag 3) with the title (tag 5).
namespace HomeHelpEachContentsUI {
inline constexpr int kLayerTag = 1, kPanelTag = 2, kHeaderTag = 3, kTextTag = 4, kTitleTag = 5;
engine::Node* createLayoutNode();
}  // namespace HomeHelpEachContentsUI

}  // namespace Fenwaro::Scenes::Menu
