#pragma once

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsArea.h"

namespace Fenwaro::Scenes::Menu {

// The base of the other pages built on one panel: they keep their layout node, slide its layer like
// stairs when entering and leaving, and go back to the other top.
class OtherLayoutContents : public ContentsArea {
public:
    static constexpr float kStairsStep = 0.25f;

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;

    engine::Node* getLayoutNode() const { return mLayout.get(); }

protected:
    void setLayoutNode(engine::Node* layout);
    // Switches to `next` going forward, with the sound.
    void changeForward(ContentsArea* next);

private:
    engine::RefPtr<engine::Node> mLayout;
};

}  // namespace Fenwaro::Scenes::Menu
