#pragma once

namespace Fenwaro::Scenes::Menu {

// Which way a page change goes: forward (deeper, or sideways by a tab) slides pages in from the right,
// back from the left.
enum class ContentsChangeDirection { Forward = 0, Back = 1 };

}  // namespace Fenwaro::Scenes::Menu
