/*
 * Checks that a node dialog can be built from a layout file, with the names in the file bound to
 * an owner object. The JSON goes into a temporary resource root, the loader asks PanelOwner for
 * its selectors and member, and stepping and tapping then show that the bindings work. A second
 * test covers files that give no dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "keltra/ui/NodeDialog.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResourceDir.h"

using engine::testing::TestApp;

namespace {

// The screen that opens the dialog and answers its names.
class PanelOwner : public engine::Ref,
                   public engine::layout::SelectorResolver,
                   public engine::layout::MemberVariableAssigner {
public:
    // Null tells the loader that the name is unknown. The handler captures this, so the owner has
    // to outlive the button that calls it.
    ControlHandler onResolveControlSelector(const std::string& name) override {
        if (name != "onTapClose") return nullptr;
        return [this](engine::Ref*, engine::ControlEvent) { ++closes; };
    }
    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override {
        if (name != "onPulse") return nullptr;
        return [this](engine::Node*) { ++pulses; };
    }
    bool onAssignMember(const std::string& name, engine::Node* node) override {
        if (name != "mTitle") return false;
        title = node;
        return true;
    }
    int closes = 0;
    int pulses = 0;
    // Not owned: it points into the dialog's node tree and is good for as long as that tree lives.
    engine::Node* title = nullptr;
};

// The callback sits at 0.5, the very end of the sequence, so it also checks that the last moment
// is played. Tag 2 lets the test find the button.
const char* const kPanel = R"({"autoPlay": "Pulse",
  "root": {"class": "LayerColor", "size": [400, 300], "color": [20, 30, 60], "opacity": 230, "children": [
    {"class": "LabelTTF", "member": "mTitle", "text": "お知らせ", "font": "fonts/mplus-1c-heavy.ttf", "fontSize": 32,
     "position": [200, 250]},
    {"class": "ControlButton", "tag": 2, "title": "閉じる", "font": "fonts/mplus-1c-heavy.ttf", "fontSize": 28,
     "preferredSize": [200, 64], "position": [200, 60], "selector": "onTapClose"}]},
  "sequences": [{"name": "Pulse", "duration": 0.5, "callbacks": [{"time": 0.5, "selector": "onPulse"}]}]})";

TEST(NodeDialogLayoutTest, WrapsTheFilesRootWithItsNamesBoundOnTheOwner) {
    TestApp app;
    fwtest::ResourceDir res;
    ASSERT_TRUE(res.write("layout/NoticePanel.json", kPanel));
    auto owner = engine::autoreleased(new PanelOwner());
    // A counted reference keeps the autoreleased owner alive while frames are stepped.
    engine::RefPtr<PanelOwner> hold(owner);

    Keltra::NodeDialog* dialog = Keltra::NodeDialog::createWithLayoutFile("NoticePanel", owner);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getNode(), nullptr);
    EXPECT_EQ(dialog->getContentSize(), engine::Size(400, 300));
    EXPECT_EQ(owner->title, dialog->getNode()->getChildren()[0]);
    ASSERT_NE(dialog->getAnimationManager(), nullptr);

    engine::Scene* scene = engine::Scene::create();
    dialog->setPosition(360, 640);
    scene->addChild(dialog);
    engine::Director::getInstance()->runWithScene(scene);
    dialog->show(0.2f);
    // Enough frames for the dialog to appear and for Pulse to reach its end once; the button can
    // be tapped after that.
    app.step(40);
    EXPECT_EQ(owner->pulses, 1);
    const engine::Vec2 button = TestApp::centerOf(dialog->getNode()->getChildByTag(2));
    app.tap(button);
    EXPECT_EQ(owner->closes, 1);

    dialog->destruct();
    EXPECT_EQ(dialog->getAnimationManager(), nullptr) << "the manager goes with the node it animates";
}

// Broken.json names a selector while no owner is given to resolve it, so the load fails as a
// whole. A missing file also gives null, but with a log line of its own.
TEST(NodeDialogLayoutTest, ARefusedFileMakesNoDialog) {
    TestApp app;
    fwtest::ResourceDir res;
    ASSERT_TRUE(
        res.write("layout/Broken.json", R"({"root": {"class": "ControlButton", "selector": "onTapClose"}})"));
    fwtest::LogCapture log;
    EXPECT_EQ(Keltra::NodeDialog::createWithLayoutFile("Broken", nullptr), nullptr);
    EXPECT_TRUE(log.contains("no control selector named 'onTapClose'"));
    EXPECT_EQ(Keltra::NodeDialog::createWithLayoutFile("Missing", nullptr), nullptr);
    EXPECT_TRUE(log.contains("'layout/Missing.json': cannot be read"));
}

}  // namespace
