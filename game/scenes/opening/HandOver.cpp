/*
 * Holds the scene factories in globals of this file, one slot per target, plus a separate factory
 * for the menu. Making a scene runs the target's slot, or builds the placeholder when the slot is
 * empty. A menu request first records its entrance and values, then prefers the menu factory and
 * only without one goes through the Menu slot.
 */
#include "game/scenes/opening/HandOver.h"

#include <array>

#include "engine/base/ProcessState.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"

namespace Fenwaro::Scenes::Opening {

namespace {

// Must equal the number of HandOverTarget enumerators, whose values index the array; with a
// seventh target, index 6 would make at() throw std::out_of_range.
constexpr std::size_t kTargets = 6;
std::array<HandOver::Factory, kTargets> gFactories;
HandOver::MenuFactory gMenuFactory;
// -1 means no menu was requested yet, as 0 is already the home entrance.
int gLastMenuEntrance = -1;
engine::ValueMap gLastMenuValues;

void resetFactories() {
    gFactories = {};
    gMenuFactory = {};
    gLastMenuEntrance = -1;
    gLastMenuValues.clear();
}

engine::ResetOnTestStart gReset{"Fenwaro::Scenes::Opening::HandOver", &resetFactories};

}  // namespace

void HandOver::setFactory(HandOverTarget target, Factory factory) {
    gFactories.at(static_cast<std::size_t>(target)) = std::move(factory);
}

engine::Scene* HandOver::createScene(HandOverTarget target) {
    if (const Factory& factory = gFactories.at(static_cast<std::size_t>(target))) return factory();
    return HandOverPlaceholderScene::createScene(target);
}

void HandOver::setMenuFactory(MenuFactory factory) {
    gMenuFactory = std::move(factory);
}

engine::Scene* HandOver::createMenuScene(int entrance) {
    // The empty map also replaces the values kept from an earlier request, so they can't reach
    // this menu.
    return createMenuScene(entrance, {});
}

engine::Scene* HandOver::createMenuScene(int entrance, const engine::ValueMap& values) {
    gLastMenuEntrance = entrance;
    // Set before the factory runs, so the menu it makes can read them.
    gLastMenuValues = values;
    // A null from the menu factory goes straight back to the caller; the placeholder covers only a
    // missing factory.
    if (gMenuFactory) return gMenuFactory(entrance);
    return createScene(HandOverTarget::Menu);
}

const engine::ValueMap& HandOver::lastMenuValues() {
    return gLastMenuValues;
}

int HandOver::lastMenuEntrance() {
    return gLastMenuEntrance;
}

const char* toString(HandOverTarget target) {
    switch (target) {
        case HandOverTarget::UserCreate:
            return "Opening::UserCreateScene";
        case HandOverTarget::DataSync:
            return "Opening::DataSyncScene";
        case HandOverTarget::TutorialDataSync:
            return "Tutorial::DataSyncScene";
        case HandOverTarget::DataMigration:
            return "Opening::DataMigrationScene";
        case HandOverTarget::Menu:
            return "Menu::MenuScene";
        case HandOverTarget::QuestBattle:
            return "Quest::QuestScene";
    }
    return "?";
}

}  // namespace Fenwaro::Scenes::Opening
