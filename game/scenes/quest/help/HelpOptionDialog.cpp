/*
 * Builds two rows of ON and OFF buttons and applies each tap at once to the sound manager and the
 * audio engine. The sound manager holds the switches and this node keeps no copy, so the button
 * colours are repainted from it on opening and after each tap. Saving happens only on the way out
 * through the back button.
 */
#include "game/scenes/quest/help/HelpOptionDialog.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/help/HelpMenuStyle.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

namespace {
constexpr engine::Size kPanelSize{600, 500};
}  // namespace

bool HelpOptionDialog::init() {
    if (!engine::Node::init()) return false;
    engine::Node* panel = HelpMenuStyle::addPanel(this, kPanelSize, Panel);
    if (!panel) return false;

    const float cx = kPanelSize.width / 2;
    // Builds one caption with its two buttons. The caption sits 70 above them and the centres lie
    // at 160 and 440; with buttons 256 wide that leaves a gap of 24 between them.
    auto row = [&](const char* caption, float y, Tag on, Tag off, auto onTap) {
        auto* label = engine::Label::createWithTTF(caption, HelpMenuStyle::kFont, 40);
        label->setPosition(cx, y + 70);
        addChild(label, 1);
        for (Tag tag : {on, off}) {
            auto* button =
                HelpMenuStyle::createButton(HelpMenuStyle::kOptionButtonFrame, tag == on ? "ON" : "OFF");
            button->setPosition(tag == on ? cx - 140 : cx + 140, y);
            // onTap and the flag are captured by value, because the locals of this helper are gone
            // by the time a tap arrives.
            button->addHandler(
                engine::ControlEvent::TouchUpInside,
                [onTap, isOn = tag == on](engine::Ref*, engine::ControlEvent) { onTap(isOn); });
            addChild(button, 1, tag);
        }
    };
    row("サウンド", 340, BGMOn, BGMOff, [this](bool on) { setMusic(on); });
    row("効果音", 180, SEOn, SEOff, [this](bool on) { setEffects(on); });
    auto* back = HelpMenuStyle::createButton(HelpMenuStyle::kOptionButtonFrame, "戻る");
    back->setPosition(cx, 60);
    back->addHandler(engine::ControlEvent::TouchUpInside,
                     [this](engine::Ref*, engine::ControlEvent) { close(); });
    addChild(back, 1, Back);

    mDialog = Keltra::NodeDialog::createWithNode(this);
    if (!mDialog) return false;
    mDialog->setVisible(false);
    refreshColors();
    return true;
}

// Works on direct children only, which is why the buttons are added to this node and not to the
// panel.
engine::ControlButton* HelpOptionDialog::getButton(Tag tag) const {
    return dynamic_cast<engine::ControlButton*>(getChildByTag(tag));
}

void HelpOptionDialog::open() {
    // The switches may have changed since the last repaint, so the colours are read afresh before
    // the dialog appears.
    refreshColors();
    mDialog->setSuppressTap(true);
    mDialog->show(kShowSeconds);
}

// Each pair is painted from one switch and its negation, so exactly one button of a pair has the
// chosen colour.
void HelpOptionDialog::refreshColors() {
    const auto* sound = Keltra::SoundManager::getInstance();
    const auto paint = [this](Tag tag, bool chosen) {
        if (engine::ControlButton* b = getButton(tag))
            b->setTitleColorForState(chosen ? HelpMenuStyle::kChosen : HelpMenuStyle::kNotChosen,
                                     engine::ControlState::Normal);
    };
    paint(BGMOn, sound->isBGMEnabled());
    paint(BGMOff, !sound->isBGMEnabled());
    paint(SEOn, sound->isSEEnabled());
    paint(SEOff, !sound->isSEEnabled());
}

void HelpOptionDialog::setMusic(bool on) {
    Fenwaro::playSE(ResourcesPath::SE::Select);
    auto* sound = Keltra::SoundManager::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    // Only a real change touches playback; tapping the state already set just plays the sound and
    // repaints. When switching on, a track already started is resumed, while one that is only
    // named is played with its stored loop flag. With no name, nothing is played.
    if (on && !sound->isBGMEnabled()) {
        sound->setBGMEnabled(true);
        if (sound->isBGMStarted())
            audio->resumeBackgroundMusic();
        else if (!sound->getCurrentBGM().empty())
            sound->playBGM(sound->getCurrentBGM(), sound->isBGMLoop());
    } else if (!on && sound->isBGMEnabled()) {
        sound->setBGMEnabled(false);
        audio->pauseBackgroundMusic();
    }
    refreshColors();
}

void HelpOptionDialog::setEffects(bool on) {
    Fenwaro::playSE(ResourcesPath::SE::Select);
    auto* sound = Keltra::SoundManager::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    // Unlike the music, this is applied without testing the current state. Switching off stops
    // running effects outright, whereas music is paused so that it can be resumed.
    if (on) {
        sound->setSEEnabled(true);
        audio->resumeAllEffects();
    } else {
        sound->setSEEnabled(false);
        audio->stopAllEffects();
    }
    refreshColors();
}

void HelpOptionDialog::close() {
    Fenwaro::playSE(ResourcesPath::SE::Back);
    // Stores the settings on every close, whether or not a switch was changed.
    Keltra::SoundManager::getInstance()->saveConfig();
    mDialog->setSuppressTap(false);
    mDialog->hide(kShowSeconds);
}

}  // namespace Fenwaro::Scenes::Quest
