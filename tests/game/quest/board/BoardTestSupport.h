#pragma once

#include "game/scenes/quest/board/BoardRandom.h"
#include "game/scenes/quest/board/BoardTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Fenwaro::Scenes::Quest::testing {

// Board pictures are five rows of six letters, the top row (y = 4) first:
// R fire, B water, G earth, Y light, P darkness, '.' empty.
inline Element elementOf(char c) {
    switch (c) {
        case 'R':
            return 0;
        case 'B':
            return 1;
        case 'G':
            return 2;
        case 'Y':
            return 3;
        case 'P':
            return 4;
        default:
            return kElementNone;
    }
}

inline ElementGrid gridFromRows(const std::array<std::string, kBoardRows>& rows) {
    ElementGrid grid;
    for (int y = 0; y < kBoardRows; ++y) {
        const std::string& row = rows[kBoardRows - 1 - y];
        EXPECT_EQ(row.size(), static_cast<std::size_t>(kBoardColumns)) << "row " << y;
        for (int x = 0; x < kBoardColumns; ++x) {
            grid[cellIndex(x, y)] = x < static_cast<int>(row.size()) ? elementOf(row[x]) : kElementNone;
        }
    }
    return grid;
}

// A board with no two equal neighbours (element (x + 2y) mod 5), so no group anywhere.
inline ElementGrid noGroupGrid() {
    ElementGrid grid;
    for (int i = 0; i < kBoardCells; ++i) {
        grid[i] = (cellColumn(i) + 2 * cellRow(i)) % kDropElementCount;
    }
    return grid;
}

constexpr int C(int x, int y) {
    return cellIndex(x, y);
}

// Fixed sequences for the board's draws. Exhausted integers give the range's low end and exhausted
// fractions 0.999 (no heart), so a test lists only the draws it cares about.
struct ScriptedRandom {
    std::deque<int> ints;
    std::deque<double> fractions;
    int intDraws = 0;
    int fractionDraws = 0;

    static BoardRandom bind(const std::shared_ptr<ScriptedRandom>& s) {
        return {[s](int a, int) {
                    ++s->intDraws;
                    if (s->ints.empty()) return a;
                    const int v = s->ints.front();
                    s->ints.pop_front();
                    return v;
                },
                [s] {
                    ++s->fractionDraws;
                    if (s->fractions.empty()) return 0.999;
                    const double v = s->fractions.front();
                    s->fractions.pop_front();
                    return v;
                }};
    }
};

}  // namespace Fenwaro::Scenes::Quest::testing
