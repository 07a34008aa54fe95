#pragma once

#include <cstdio>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "keltra/services/SoundManager.h"

// Small steps the creature pages share.
namespace Fenwaro::Scenes::Menu::ZelvakPageHelpers {

inline const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

inline void playSelect() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
}

// The owned creature an icon shows, or -1 (blanks, the remove icon, species icons).
inline int ownedIdOf(ZelvakIcon* icon) {
    auto* owned = dynamic_cast<UserZelvakIcon*>(icon);
    return owned && owned->getIconType() == ZelvakIcon::Type::Zelvak ? owned->getUserZelvakId() : -1;
}

template <class... Args>
std::string formatText(const char* pattern, Args... args) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// Sets the text of the TrueType or bitmap label of that tag under `parent`, if there is one.
inline void setLabelText(engine::Node* parent, int tag, const std::string& text) {
    engine::Node* node = parent ? parent->getChildByTag(tag) : nullptr;
    if (auto* label = dynamic_cast<engine::Label*>(node))
        label->setString(text);
    else if (auto* figure = dynamic_cast<engine::LabelBMFont*>(node))
        figure->setString(text);
}

// The text of that label, or "(none)".
inline std::string labelText(engine::Node* parent, int tag) {
    engine::Node* node = parent ? parent->getChildByTag(tag) : nullptr;
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    if (auto* figure = dynamic_cast<engine::LabelBMFont*>(node)) return figure->getString();
    return "(none)";
}

}  // namespace Fenwaro::Scenes::Menu::ZelvakPageHelpers
