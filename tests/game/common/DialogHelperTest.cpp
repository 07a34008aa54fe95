/*
 * Opens the game's dialogs in a headless app, finds them among the scene's children, taps their
 * buttons and counts the callbacks. Message and yes/no dialogs are returned to the caller at once,
 * already attached to the running scene. The request-failure dialog is put off to a later frame
 * instead, so its tests step the app before searching, and replacing the scene in between cancels
 * it. Half-second advances separate opening, tapping and closing.
 */
#include "game/scenes/common/DialogHelper.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <string>
#include <vector>

#include "engine/net/HttpResponse.h"
#include "engine/render/SpriteFrameCache.h"
#include "keltra/services/MsgpackHelper.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/keltra/ui/UiTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using Keltra::MessageDialog;
using Keltra::YesNoDialog;
using namespace Fenwaro::Scenes;

// Expected position of each dialog opened without one of its own.
const Vec2 kCentre(360, 640);

// Looks at direct children only, in child order, and skips those that are not a T, so an empty
// result means no such dialog is on this node.
template <class T>
std::vector<T*> dialogsOn(engine::Node* parent) {
    std::vector<T*> out;
    for (engine::Node* child : parent->getChildren())
        if (auto* d = dynamic_cast<T*>(child)) out.push_back(d);
    return out;
}

// The message is a Value and not a string, so a case can put a number where text belongs.
engine::HttpResponse failure(const Value& errorMessage) {
    msgpack::sbuffer buffer;
    Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(
        Value(ValueMap{{"header", ValueMap{{"status", 500}, {"error_message", errorMessage}}}}), buffer);
    return engine::HttpResponse(nullptr, false, 500, std::string(buffer.data(), buffer.size()), "");
}

struct DialogHelperTest : uitest::Fixture {
    // Takes the sound's path without its extension and searches the recorded calls. It tells that
    // the sound was played at some time, not when or how often.
    bool played(const std::string& sound) const {
        for (const auto& call : app.audio().callsNamed("playEffect"))
            if (call.find(sound + ".ogg") != std::string::npos) return true;
        return false;
    }
};

TEST_F(DialogHelperTest, RequestFailureShowsTheServerMessageOrTheFixedOneOnTheNextStep) {
    const engine::HttpResponse message = failure(Value("ただいまメンテナンス中です。"));
    const engine::HttpResponse number = failure(Value(0));
    const engine::HttpResponse empty = failure(Value(""));
    const engine::HttpResponse garbage(nullptr, false, 502, "<html>bad gateway</html>", "");
    struct Case {
        const char* name;
        // Points to the responses above, which outlive the loop; null stands for a request that
        // got no response at all.
        const engine::HttpResponse* response;
        std::string shown;
    };
    const Case cases[] = {
        {"no response", nullptr, kAPIFailMessage},
        {"a string message", &message, "ただいまメンテナンス中です。"},
        {"a number", &number, kAPIFailMessage},
        {"an empty string", &empty, kAPIFailMessage},
        {"a body that is not MessagePack", &garbage, kAPIFailMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, so the check for exactly 1 also catches a callback that runs
        // twice.
        int closed = 0;
        showAPIFailDialog(true, c.response, [&closed] { ++closed; });
        EXPECT_TRUE(dialogsOn<MessageDialog>(scene).empty()) << "never shown inside the caller";
        app.step();
        const auto shown = dialogsOn<MessageDialog>(scene);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->getTitleLabel()->getString(), "");
        EXPECT_EQ(shown[0]->getMessageLabel()->getString(), c.shown);
        EXPECT_EQ(shown[0]->getPosition(), kCentre);
        // The tap waits half a second after the dialog appears, and the callback and the removal
        // are checked half a second after the tap; neither is required to be immediate.
        app.advance(0.5);
        app.tap(engine::testing::TestApp::centerOf(shown[0]->getButton()));
        app.advance(0.5);
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(dialogsOn<MessageDialog>(scene).empty());
    }
}

TEST_F(DialogHelperTest, RequestFailureWaitsAFewFramesWhenNotImmediate) {
    showAPIFailDialog(false, nullptr, nullptr);
    // At 60 frames a second two steps make 0.033 s, short of the 0.05 s delay; the third reaches
    // it.
    app.step(2);
    EXPECT_TRUE(dialogsOn<MessageDialog>(scene).empty());
    app.step();  // 0.05 s is frame 3
    EXPECT_EQ(dialogsOn<MessageDialog>(scene).size(), 1u);
}

TEST_F(DialogHelperTest, RequestFailureIsDroppedWhenItsSceneIsReplacedFirst) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate);
        // Keeps the old scene alive after it is replaced, so its children can still be searched
        // below.
        engine::RefPtr<engine::Scene> before(engine::Director::getInstance()->getRunningScene());
        int closed = 0;
        showAPIFailDialog(immediate, nullptr, [&closed] { ++closed; });
        engine::Scene* next = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(next);
        app.advance(1);
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), next);
        EXPECT_TRUE(dialogsOn<MessageDialog>(next).empty());
        EXPECT_TRUE(dialogsOn<MessageDialog>(before.get()).empty());
        // The callback is dropped along with the dialog, so a caller cannot count on it once its
        // scene has gone.
        EXPECT_EQ(closed, 0);
        // The fixture's pointer would otherwise still name the replaced scene.
        scene = next;
    }
}

TEST_F(DialogHelperTest, MessageDialogsWearTheGameDressing) {
    engine::SpriteFrameCache::getInstance().setPlaceholderSize("btn_006_normal.png", {200, 72});
    int ok = 0;
    MessageDialog* d = showMessageDialog("お知らせ", "本文", [&ok] { ++ok; });
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getParent(), scene);
    EXPECT_EQ(d->getPosition(), kCentre);
    EXPECT_EQ(d->getTitleLabel()->getFontFile(), "fonts/mplus-1c-heavy.ttf");
    EXPECT_EQ(d->getTitleLabel()->getFontSize(), 48);
    EXPECT_EQ(d->getMessageLabel()->getFontSize(), 32);
    EXPECT_EQ(d->getButton()->getTitleLabel()->getString(), "OK");
    EXPECT_EQ(d->getButton()->getTitleLabel()->getFontSize(), 32);
    app.advance(0.5);
    // Pictures show up in the draw list only once frames have been drawn, so this has to follow
    // the advance.
    EXPECT_FALSE(app.quadsNamed("pane_common_009.png").empty());
    EXPECT_FALSE(app.quadsNamed("btn_006_normal.png").empty());
    // The dialog is not touched through `d` after this tap, since closing takes it off the scene.
    app.tap(engine::testing::TestApp::centerOf(d->getButton()));
    EXPECT_TRUE(played("sound/se/se38_tap"));
    app.advance(0.5);
    EXPECT_EQ(ok, 1);

    // A position given by the caller replaces the centre, and the callback may be null.
    MessageDialog* at = showMessageDialog(Vec2(100, 200), "", "位置指定", nullptr);
    EXPECT_EQ(at->getPosition(), Vec2(100, 200));
    EXPECT_EQ(at->getParent(), scene);

    MessageDialog* lost = showNetworkDisconnectDialog(nullptr);
    EXPECT_EQ(lost->getTitleLabel()->getString(), "通信エラー");
    EXPECT_EQ(lost->getMessageLabel()->getString(), "通信環境が良いところで再度お試しください。");
    EXPECT_EQ(lost->getPosition(), kCentre);
}

TEST_F(DialogHelperTest, YesNoDialogsHaveTheDefaultButtonsAndSounds) {
    int yes = 0, no = 0;
    YesNoDialog* centred = showYesNoDialog(
        "確認", "戻りますか？", [&yes] { ++yes; }, [&no] { ++no; });
    YesNoDialog* placed = showYesNoDialog(Vec2(360, 300), "確認", "続けますか？", nullptr, nullptr);
    // The two flags at the end concern the yes and the no button: here the no button is switched
    // off.
    YesNoDialog* custom = showYesNoDialog(Vec2(360, 1000), "確認", "買いますか？", "買う", "やめる", nullptr,
                                          nullptr, true, false);
    ASSERT_TRUE(centred && placed && custom);
    EXPECT_EQ(centred->getPosition(), kCentre);
    EXPECT_EQ(placed->getPosition(), Vec2(360, 300));
    // The third dialog is left out because it brings its own captions and a disabled no button.
    for (YesNoDialog* d : {centred, placed}) {
        EXPECT_EQ(d->getParent(), scene);
        EXPECT_EQ(d->getYesButton()->getTitleLabel()->getString(), "はい");
        EXPECT_EQ(d->getNoButton()->getTitleLabel()->getString(), "いいえ");
        EXPECT_TRUE(d->getNoButton()->isEnabled());
    }
    EXPECT_EQ(custom->getYesButton()->getTitleLabel()->getString(), "買う");
    EXPECT_FALSE(custom->getNoButton()->isEnabled());
    // Every dialog takes every touch; only the centred one stays for the tap.
    placed->removeFromParent();
    custom->removeFromParent();

    app.advance(0.5);
    app.tap(engine::testing::TestApp::centerOf(centred->getNoButton()));
    // Declining has a sound of its own, different from the tap sound of the OK button.
    EXPECT_TRUE(played("sound/se/se39_return"));
    app.advance(0.5);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
}

TEST_F(DialogHelperTest, WithoutARunningSceneNothingIsShown) {
    engine::Director::getInstance()->reset();
    // Null is a regular result here, so a caller that uses the returned dialog has to check it
    // first.
    EXPECT_EQ(showMessageDialog("t", "m", nullptr), nullptr);
    EXPECT_EQ(showYesNoDialog("t", "m", nullptr, nullptr), nullptr);
    showAPIFailDialog(true, nullptr, nullptr);  // nowhere to run; must not crash
    // Runs a frame so that anything the failure dialog might have scheduled would come due inside
    // the test.
    app.step();
}

}  // namespace
