#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/quest/QuestDungeonContents.h"

namespace Fenwaro::Scenes::Tutorial {
class QuestDungeonContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::QuestDungeonContents> : ContentsInfoOf<QuestDungeonContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's dungeon list: one row, the tutorial dungeon, lit and pointed at once the welcome
// message (first visit only) is closed; every tab is locked.
class QuestDungeonContents
    : public Menu::ContentsAreaCreateHelper<QuestDungeonContents, Menu::QuestDungeonContents> {
public:
    static constexpr const char* kWelcomeMessage =
        "ゼルバクティルメルにようこそ、まずは簡単なゲームの紹介をするよ　お化け屋敷へ行ってみよう！";
    static constexpr float kWelcomeDelay = 0.01f;
    // The master dungeon category of the tutorial's quests.
    static constexpr int kTutorialCategory = 5;

    // The first master dungeon of the tutorial category, or 0.
    static int tutorialDungeonId();

    void initContents(int type) override;
    void initContents() override { initContents(Constants::Dungeon::Normal); }
    void onFinishEnterAnimation() override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
};

}  // namespace Fenwaro::Scenes::Tutorial
