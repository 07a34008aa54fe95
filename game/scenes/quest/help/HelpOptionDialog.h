#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Node.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Quest {

// The battle help menu's sound options: music and effects on or off, written to the sound manager and
// saved when the player goes back. A node wrapped in a Keltra::NodeDialog, owned by HelpDialogLayer.
class HelpOptionDialog final : public engine::Node {
public:
    enum Tag : int { Panel = 1, BGMOn = 11, BGMOff = 12, SEOn = 13, SEOff = 14, Back = 15 };
    static constexpr float kShowSeconds = 0.2f;

    static HelpOptionDialog* create() { return engine::createWithInit<HelpOptionDialog>(); }
    bool init() override;

    // Refreshes the colours from the switches, then shows the dialog swallowing touches.
    void open();
    // The dialog that holds this node; add it to the scene.
    Keltra::NodeDialog* getDialog() const { return mDialog; }
    engine::ControlButton* getButton(Tag tag) const;
    // The chosen state's label white, the other grey.
    void refreshColors();

private:
    friend struct engine::RefFactory;
    HelpOptionDialog() = default;
    void setMusic(bool on);
    void setEffects(bool on);
    void close();

    Keltra::NodeDialog* mDialog = nullptr;  // holds this node as its child
};

}  // namespace Fenwaro::Scenes::Quest
