#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsArea.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Fenwaro::Scenes::Menu {

// What one shop offer is: its texts, the device-side limit, the call that buys it and the state line.
struct ShopOffer {
    const char* heading;
    const char* description;
    const char* actionText;
    const char* limitMessage;
    const char* successMessage;
    bool (*withinLimit)();
    bool (*send)(API::ZelvakAPIRequestListener* listener, int tag);
    // The state line under the description; null for an offer without one.
    std::string (*stateLine)();
};

// The confirmation page of one shop offer (stamina, box space, friend space): a panel with the offer,
// a buy button and "しない". The device checks only the offer's limit; the server checks the stones.
class ShopOfferContents : public ContentsArea {
public:
    static constexpr int kLayoutTag = 1;
    static constexpr int kPanelTag = 2;
    static constexpr int kStateLineTag = 4;
    static constexpr int kActionButtonTag = 5;
    static constexpr int kNoButtonTag = 6;

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void onTapAction();
    void onTapNo();
    void startAPI();
    void refreshView();

    engine::Node* getLayoutNode() const { return mLayout.get(); }

protected:
    void initOffer(const ShopOffer& offer);

private:
    void backToTop();

    const ShopOffer* mOffer = nullptr;
    engine::RefPtr<engine::Node> mLayout;
};

}  // namespace Fenwaro::Scenes::Menu
