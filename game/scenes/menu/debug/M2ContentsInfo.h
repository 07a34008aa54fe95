#pragma once

#include "game/scenes/menu/ContentsTable.h"

// The developer test pages' descriptions. They are no page of the game's table: no id, tab or button
// leads to them, so their id is one the menu never asks for.
namespace Fenwaro::Scenes::Menu {

inline constexpr int kM2TestContentsId = -180;

class M2DataTestContents;
class M2TestContents;

template <>
struct ContentsInfoOf<M2DataTestContents> {
    static constexpr ContentsInfo value{kM2TestContentsId, "データテスト", "", true};
};
template <>
struct ContentsInfoOf<M2TestContents> {
    static constexpr ContentsInfo value{kM2TestContentsId, "テスト", "", true};
};

}  // namespace Fenwaro::Scenes::Menu
