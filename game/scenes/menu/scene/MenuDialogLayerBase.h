#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

namespace Fenwaro::Scenes::Menu {

// The shared body of the menu's start-up panels: a 680 x 400 layer that takes every touch reaching it,
// a tall pane behind an inner layer (tag 1), headed plates and a "はい" button that runs the OK action.
class MenuDialogLayerBase : public engine::Layer {
public:
    static constexpr int kInnerTag = 1;

    bool init() override;
    void setOkCallback(std::function<void()> callback) { mOkCallback = std::move(callback); }
    // What "はい" does; the back key does the same through the menu.
    void runOk();

protected:
    engine::Node* inner() const { return getChildByTag(kInnerTag); }
    // The pane behind the inner layer, `height` tall.
    void addPane(float height);
    // A heading plate at `y` titled `title`; returns the plate.
    engine::Node* addPlate(int plateTag, int titleTag, const std::string& title, float y);
    engine::ControlButton* addOkButton(int tag, float y);
    static engine::Label* createText(const std::string& text, float size, const engine::Size& box = {});

private:
    std::function<void()> mOkCallback;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
};

}  // namespace Fenwaro::Scenes::Menu
