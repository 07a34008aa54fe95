#pragma once

#include <string>

#include "engine/base/Geometry.h"

// Codes of the creature master data shared by every screen that shows or fights creatures.
namespace Fenwaro::Constants::Zelvak {

// Element codes as the master data and the server send them. Each of the first five is strong against
// one other (fire over earth, water over fire, earth over water, light and darkness over each other);
// Extra has no element name, None is the default of every element field.
namespace Element {
enum : int { Fire = 0, Water = 1, Earth = 2, Light = 3, Darkness = 4, Extra = 5, None = 6 };
inline constexpr int Count = 5;  // the elements with a name and a bead colour
}  // namespace Element

// The element's name as the screens write it ("火" ... "闇"); Extra is written as its number, None and
// unknown codes as nothing.
std::string getElementString(int element);

// Race codes; RaceNone also means "any race" as a skill's target race.
namespace Race {
enum : int { Human = 0, Animal = 1, Mononoke = 2, Material = 3 };
}  // namespace Race
inline constexpr int RaceNone = 4;

// The square picture slot of a creature: 140, 230 or 350 points.
enum DisplaySize : int { Size140 = 0, Size230 = 1, Size350 = 2 };

// The class of a picture `points` wide: at most 140, at most 230, or above.
DisplaySize classifyDisplaySize(float points);
// The side of the slot in points; an unknown size gives 0 x 0.
engine::Size getDisplaySize(DisplaySize size);

}  // namespace Fenwaro::Constants::Zelvak
