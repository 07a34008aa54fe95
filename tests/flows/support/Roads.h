#pragma once

#include <functional>
#include <string>

namespace flows {

class ScriptedPlayer;

// Called after each step of a road with the step's name, so a test can check what the step left.
using StepObserver = std::function<void(const std::string& step)>;

// A new player from the splash to the menu: terms, title, user creation with a starter of `element`,
// data sync (the tutorial's, which opens the normal menu once the tutorial is finished).
bool playOpening(ScriptedPlayer& player, const std::string& name, int element, const StepObserver& step = {});

// From a settled menu: the quest tab, the first normal dungeon, its first stage, the first helper
// offered, the party on screen and "挑戦する"; the battle won by drags; the result, back to the quest top.
bool playFirstNormalStage(ScriptedPlayer& player, const StepObserver& step = {});

// From the tutorial menu after the opening: follows the guide through the three battles, the party edit,
// the reinforce and the stone gacha until the normal menu opens at home, or until `until` holds when it
// is given. `step` hears "progress N" each time the stored progress value changes.
bool playTutorial(ScriptedPlayer& player, const StepObserver& step = {},
                  const std::function<bool()>& until = {}, double realSeconds = 600);

}  // namespace flows
