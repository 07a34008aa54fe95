#include "game/scenes/quest/board/BoardGeometry.h"

#include <cmath>
#include <numbers>

namespace Fenwaro::Scenes::Quest {

BoardGeometry::BoardGeometry(engine::Size boardSize) : mBoardSize(boardSize) {
    mCellSize = {boardSize.width / kBoardColumns, boardSize.height / kBoardRows};
    const float w = mCellSize.width;
    const float h = mCellSize.height;
    const float d = std::sqrt(w * w + h * h);
    if (d > 0) mHitZoneSize = {w * (w / d) * 0.95f, h * (h / d) * 0.95f};
}

engine::Vec2 BoardGeometry::convertPointToPosition(int x, int y) const {
    const float w = mCellSize.width;
    const float h = mCellSize.height;
    return {w / 2 + w * static_cast<float>(x), h / 2 + h * static_cast<float>(y) + 2};
}

engine::Vec2 BoardGeometry::cellCentre(int cell) const {
    return isCell(cell) ? convertPointToPosition(cellColumn(cell), cellRow(cell)) : engine::Vec2{};
}

int BoardGeometry::convertPositionToCell(engine::Vec2 position) const {
    // Written so that NaN positions and an empty board fail the test instead of reaching the casts.
    if (!(mCellSize.width > 0 && mCellSize.height > 0)) return -1;
    if (!(position.x >= 0 && position.x < mBoardSize.width)) return -1;
    if (!(position.y >= 0 && position.y < mBoardSize.height)) return -1;
    const int x = static_cast<int>(position.x / mCellSize.width);
    const int y = static_cast<int>(position.y / mCellSize.height);
    return cellIndex(x, y);
}

int BoardGeometry::hitCellAt(engine::Vec2 position) const {
    const int cell = convertPositionToCell(position);
    if (cell < 0) return -1;
    const engine::Vec2 delta = position - cellCentre(cell);
    const float r = delta.length();
    if (r == 0) return cell;
    // atan2 in place of atan(δx / δy): the half turn it adds for δy < 0 maps the symmetric zone onto
    // itself, and δy = 0 needs no special case.
    const float theta = std::atan2(delta.x, delta.y) - std::numbers::pi_v<float> / 4;
    const float px = r * std::cos(theta);
    const float py = r * std::sin(theta);
    const bool inside = std::fabs(px) <= mHitZoneSize.width / 2 && std::fabs(py) <= mHitZoneSize.height / 2;
    return inside ? cell : -1;
}

}  // namespace Fenwaro::Scenes::Quest
