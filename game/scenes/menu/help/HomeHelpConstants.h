#pragma once

#include <array>

// The built-in help: three categories of nine entries, each a title and its text, shown unchanged.
namespace Fenwaro::Scenes::Menu::HomeHelpConstants {

struct Entry {
    const char* title;
    const char* text;
};

inline constexpr int kEntryCount = 9;
using Table = std::array<Entry, kEntryCount>;

extern const Table QuestData;
extern const Table ZelvakData;
extern const Table OtherData;

}  // namespace Fenwaro::Scenes::Menu::HomeHelpConstants
