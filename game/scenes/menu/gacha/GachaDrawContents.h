#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsArea.h"

namespace engine {
class Label;
}

namespace Fenwaro::Scenes::Menu {

// The base of the two draw pages: their panel (inner layer tag 1), its stairs slide, the draw request
// and its failure, the way back to the gacha top.
class GachaDrawContents : public ContentsArea {
public:
    static constexpr int kInnerTag = 1, kPanelTag = 2, kLine3Tag = 3, kLine4Tag = 4, kManyTag = 5,
                         kShortTag = 6;
    static constexpr float kStairsStep = 0.25f;

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    void onAPIRequestFailed(int, engine::HttpResponse* response) override { failRequest(response); }

    virtual void refreshAllView() = 0;
    // Sends a draw of `count` from the gacha of `category` on offer.
    void startAPI(int count);

    engine::Node* getLayoutNode() const { return mLayout.get(); }
    engine::Node* part(int tag) const;
    engine::Label* label(int tag) const;

protected:
    void setLayoutNode(engine::Node* layout);
    virtual int getCategory() const = 0;
    // The box-full message when the box has no room; true when it has.
    static bool boxHasRoom();

private:
    engine::RefPtr<engine::Node> mLayout;
};

// The draw pages' panel: the frame, the header and the texts each page gives.
namespace GachaDrawContentsUI {
engine::Node* createLayoutNode(const char* heading, const char* description, float descriptionHeight,
                               float descriptionY, const char* price);
}

}  // namespace Fenwaro::Scenes::Menu
