/*
 * Checks the in-battle help menu and the two dialogs it opens, the sound options and the gained
 * items. Input goes in as taps at button centres, and results are read from opacity, colours,
 * label text, recorded audio calls and a listener that counts. The fades matter throughout: a test
 * advances the clock past one before it expects a button to act, or stops inside one to show that
 * the buttons are inert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/help/HelpDialogLayer.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

using engine::testing::TestApp;

struct RecordingListener final : HelpDialogLayerListener {
    void onHelpGiveUp() override { ++giveUps; }
    void onHelpDialogHidden() override { ++hidden; }
    int giveUps = 0, hidden = 0;
};

class HelpDialogLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // Stands in for the talisman picture maker: it notes each id asked for and returns an
        // empty sprite, so tests can check which pictures were made, and in what order.
        help = HelpDialogLayer::create(&listener, [this](int id) -> engine::Node* {
            madeFor.push_back(id);
            return engine::Sprite::create();
        });
        ASSERT_NE(help, nullptr);
        scene->addChild(help, 9);
        app.step();
    }
    void tap(engine::Node* node) { app.tap(TestApp::centerOf(node)); }
    // The tap goes to a screen position, not to the button, so whatever lies on top at that point
    // receives it.
    void tapMenu(HelpDialogLayer::ColumnTag tag) { tap(help->getButton(tag)); }
    static std::string title(engine::ControlButton* b) { return b->getTitleLabel()->getString(); }
    static engine::Color3B titleColour(engine::ControlButton* b) { return b->getTitleLabel()->getColor(); }

    TestApp app;
    engine::Scene* scene = nullptr;
    HelpDialogLayer* help = nullptr;
    RecordingListener listener;
    std::vector<int> madeFor;
};

TEST_F(HelpDialogLayerTest, TheMenuFadesInAndOutAndItsButtonsActOnlyWhileOpen) {
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(help->getContentSize(), engine::Size(720, 1280));
    tapMenu(HelpDialogLayer::GiveUpButton);
    EXPECT_EQ(listener.giveUps, 0) << "hidden: inert";

    help->setDungeonStageName("迷いの森", "森の入口");
    help->setupHelpMapInfo(2, 5);
    help->show();
    // Taps are held back from the moment of show(), before the fade in has run.
    EXPECT_TRUE(help->isSuppressingTap());
    app.advance(0.3);
    EXPECT_EQ(help->getChildByTag(HelpDialogLayer::Dim)->getOpacity(), 160);
    EXPECT_EQ(help->getButton(HelpDialogLayer::BackButton)->getOpacity(), 255);
    const auto texts = app.texts();
    for (const char* t :
         {"迷いの森", "森の入口", "バトル  2 /  5", "オプション", "ゲットした物", "あきらめる", "戻る"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;

    tapMenu(HelpDialogLayer::GiveUpButton);
    EXPECT_EQ(listener.giveUps, 1);

    tapMenu(HelpDialogLayer::BackButton);
    app.advance(0.1);
    // While it fades out nothing on it acts: a second back, a give-up or an option.
    tapMenu(HelpDialogLayer::BackButton);
    tapMenu(HelpDialogLayer::GiveUpButton);
    tapMenu(HelpDialogLayer::OptionButton);
    EXPECT_EQ(listener.giveUps, 1);
    EXPECT_FALSE(help->getOptionDialog()->getDialog()->isShown());
    app.advance(0.2 - 3.0 / 60);  // the two taps took a frame each
    EXPECT_FALSE(help->isVisible()) << "hidden at 0.3 s";
    EXPECT_FALSE(help->isSuppressingTap());
    // Going invisible and telling the listener are separate moments: the layer is hidden at 0.3 s,
    // and the call comes about 0.25 s later, near 0.55 s.
    EXPECT_EQ(listener.hidden, 0);
    app.advance(0.25);
    EXPECT_EQ(listener.hidden, 1) << "the column's fade and its 0.25 s tail";
    // A further second shows that the call is not repeated.
    app.advance(1);
    EXPECT_EQ(listener.hidden, 1);
}

TEST_F(HelpDialogLayerTest, TheOptionsSwitchMusicAndEffectsAndAreSavedOnBack) {
    auto* sound = Keltra::SoundManager::getInstance();
    // A track has to be playing first, or switching music off would have nothing to pause and
    // switching it on nothing to resume.
    sound->playBGM(ResourcesPath::BGM::QuestNormal);
    help->show();
    app.advance(0.3);
    HelpOptionDialog* options = help->getOptionDialog();
    tapMenu(HelpDialogLayer::OptionButton);
    app.advance(0.3);
    tapMenu(HelpDialogLayer::OptionButton);  // under the dialog now: the dialog swallows it
    app.advance(0.3);
    ASSERT_TRUE(options->getDialog()->isShown());
    using T = HelpOptionDialog::Tag;
    EXPECT_EQ(titleColour(options->getButton(T::BGMOn)), engine::Color3B(255, 255, 255));
    EXPECT_EQ(titleColour(options->getButton(T::BGMOff)), engine::Color3B(128, 128, 128));

    // Drops the sounds made while opening the menu, so the counts below cover just the taps that
    // follow.
    app.audio().clearCalls();
    tap(options->getButton(T::BGMOff));
    EXPECT_FALSE(sound->isBGMEnabled());
    EXPECT_TRUE(app.audio().musicPaused());
    EXPECT_EQ(titleColour(options->getButton(T::BGMOff)), engine::Color3B(255, 255, 255));
    EXPECT_EQ(titleColour(options->getButton(T::BGMOn)), engine::Color3B(128, 128, 128));
    tap(options->getButton(T::BGMOn));
    EXPECT_TRUE(sound->isBGMEnabled());
    EXPECT_FALSE(app.audio().musicPaused()) << "the paused track resumes";
    EXPECT_EQ(app.audio().callsNamed("resumeBackgroundMusic").size(), 1u);

    tap(options->getButton(T::SEOff));
    EXPECT_FALSE(sound->isSEEnabled());
    EXPECT_EQ(app.audio().callsNamed("stopAllEffects").size(), 1u);
    EXPECT_EQ(titleColour(options->getButton(T::SEOff)), engine::Color3B(255, 255, 255));
    tap(options->getButton(T::SEOn));
    EXPECT_TRUE(sound->isSEEnabled());
    EXPECT_EQ(app.audio().callsNamed("resumeAllEffects").size(), 1u);
    // Four taps were made since the calls were cleared: music off, music on, effects off, effects
    // on. Three sounded, so the effects-on tap plays its sound after effects are enabled again.
    EXPECT_EQ(app.audio().callsNamed(std::string("playEffect ") + ResourcesPath::SE::Select + ".ogg").size(),
              3u)
        << "the effects-off tap is silent";

    tap(options->getButton(T::SEOff));
    tap(options->getButton(T::Back));
    // The fallback is true, so reading false proves that a value was stored.
    EXPECT_FALSE(engine::SettingsStore::getInstance().getBool(Keltra::SoundManager::kSEEnabledKey, true))
        << "saved on back";
    app.advance(0.5);
    EXPECT_FALSE(options->getDialog()->isShown());
    EXPECT_FALSE(options->getDialog()->isSuppressingTap());
}

TEST_F(HelpDialogLayerTest, MusicSwitchedOnWithNothingPausedStartsTheRememberedTrack) {
    auto* sound = Keltra::SoundManager::getInstance();
    // Music is off before the track is asked for, so nothing is left paused and switching on has
    // to start the track, not resume it.
    sound->setBGMEnabled(false);
    sound->playBGM(ResourcesPath::BGM::QuestBoss);  // remembered, not played
    help->show();
    app.advance(0.3);
    tapMenu(HelpDialogLayer::OptionButton);
    app.advance(0.3);
    app.audio().clearCalls();
    tap(help->getOptionDialog()->getButton(HelpOptionDialog::BGMOn));
    EXPECT_EQ(app.audio()
                  .callsNamed(std::string("playBackgroundMusic ") + ResourcesPath::BGM::QuestBoss + ".ogg")
                  .size(),
              1u);
}

TEST_F(HelpDialogLayerTest, GainedItemsShowAtMostTenTalismansInTheirSlots) {
    struct Case {
        std::vector<int> ids;
        int shown;
    };
    // No talismans, fewer than the slots, and more than the slots: of twelve ids the first ten are
    // shown.
    const Case cases[] = {{{}, 0}, {{7, 8, 9}, 3}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        // The fixture's list is shared by all the cases, so each starts it empty.
        madeFor.clear();
        HelpAcquiredDialog* dialog = HelpAcquiredDialog::create([this](int id) -> engine::Node* {
            madeFor.push_back(id);
            return engine::Sprite::create();
        });
        ASSERT_NE(dialog, nullptr);
        dialog->setupHelpAcquiredInfo(1234, 56, c.ids);
        // Numbers are padded with spaces to nine characters: 1234 gets five in front, 56 gets
        // seven.
        EXPECT_EQ(dialog->getCoinText(), "     1234");
        EXPECT_EQ(dialog->getExperienceText(), "       56");
        engine::Node* icons = dialog->getIconLayer();
        for (int i = 0; i < HelpAcquiredDialog::kIconCount; ++i)
            EXPECT_EQ(icons->getChildByTag(i)->isVisible(), i < c.shown) << i;
        // Ids beyond the last slot are not even asked for: with twelve, 11 and 12 never reach the
        // picture maker.
        EXPECT_EQ(madeFor, std::vector<int>(c.ids.begin(), c.ids.begin() + c.shown));
        EXPECT_EQ(icons->getChildByTag(HelpAcquiredDialog::Notice)->isVisible(), c.ids.empty());
    }
}

TEST_F(HelpDialogLayerTest, TalismanSlotsSitInTwoRowsOfFiveFromTheTopLeft) {
    engine::Node* icons = help->getAcquiredDialog()->getIconLayer();
    const float h = icons->getContentSize().height;
    EXPECT_EQ(icons->getChildByTag(0)->getPosition(), engine::Vec2(60, h - 60));
    // Slots are 110 wide with gaps of 5. The fifth centre is five gaps, half a slot and four slots
    // along, 25 + 55 + 440 = 520; the second row lies 115 below the first, at h - 175.
    EXPECT_EQ(icons->getChildByTag(4)->getPosition(), engine::Vec2(5 * 5 + 55 + 440, h - 60));
    EXPECT_EQ(icons->getChildByTag(9)->getPosition(), engine::Vec2(5 * 5 + 55 + 440, h - 10 - 55 - 110));

    // Shown once: a second set-up with the same talismans does not stack pictures.
    help->setupHelpAcquiredInfo(0, 0, {3});
    // Slot 0 already has its picture for 3, so this call makes one for 4 alone.
    help->setupHelpAcquiredInfo(0, 0, {3, 4});
    EXPECT_EQ(madeFor, (std::vector<int>{3, 4}));
}

TEST_F(HelpDialogLayerTest, TheGainedItemsDialogOpensFromTheMenuAndGoesBack) {
    help->show();
    app.advance(0.3);
    tapMenu(HelpDialogLayer::AcquiredButton);
    app.advance(0.3);
    Keltra::NodeDialog* dialog = help->getAcquiredDialog()->getDialog();
    EXPECT_TRUE(dialog->isShown());
    EXPECT_TRUE(dialog->isSuppressingTap());
    auto* back = help->getAcquiredDialog()
                     ->getChildByTag(HelpAcquiredDialog::Panel)
                     ->getChildByTag(HelpAcquiredDialog::Back);
    // Cleared after opening, so the one back sound counted belongs to this tap.
    app.audio().clearCalls();
    tap(back);
    EXPECT_EQ(app.audio().callsNamed(std::string("playEffect ") + ResourcesPath::SE::Back + ".ogg").size(),
              1u);
    app.advance(0.5);
    EXPECT_FALSE(dialog->isShown());
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
