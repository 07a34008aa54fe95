// The quest lists' rows: marks by status, the remaining time, and the dungeon and stage cells.
#include <string>

#include "engine/base/Clock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/constants/DungeonConstants.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/menu/quest/QuestMarks.h"
#include "game/scenes/menu/quest/TableViewDungeonCell.h"
#include "game/scenes/menu/quest/TableViewStageCell.h"

namespace Fenwaro::Scenes::Menu {

namespace Dungeon = Constants::Dungeon;

namespace {

constexpr std::int64_t kDay = 86400, kHour = 3600, kMinute = 60;
// The last second of a day counted from midnight, 86399.
constexpr int kEndOfDay = 23 * 3600 + 59 * 60 + 59;

engine::Label* addLabel(engine::Node* parent, int tag, const std::string& text, float size, float x,
                        float y) {
    engine::Label* label = Widgets::createLabel(text, size);
    label->setTag(tag);
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

engine::Sprite* addSprite(engine::Node* parent, int tag, const char* frame, float x, float y) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setTag(tag);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

// When `keep` is set, both marks stay as they were, which differs from hiding them. Otherwise both
// are set, so nothing is left over from an earlier call.
void showMarks(engine::Node* layout, int newTag, int clearTag, int status, bool isStage) {
    const QuestMarks marks = questMarks(status, isStage);
    if (marks.keep) return;
    layout->getChildByTag(newTag)->setVisible(marks.isNew);
    layout->getChildByTag(clearTag)->setVisible(marks.cleared);
}

// Shared by both kinds of cell, so the stage cell's layout also carries the dungeon cell's tag.
// Parts added later are placed relative to the middle of the frame, which is why their coordinates
// can be negative.
engine::Node* frameLayout() {
    engine::Node* layout = engine::Node::create();
    layout->setTag(TableViewDungeonCell::kLayoutTag);
    layout->setPosition(360, 55);
    auto* frame = engine::Sprite::createWithSpriteFrameName("btn_003_normal.png");
    layout->addChild(frame);
    return layout;
}

// Can be null when there is no record for the dungeon; both callers then use status 0.
const Data::DungeonStatusInfo* statusOf(int dungeonId) {
    return Data::Server::UserDataManager::getInstance()->getDungeonStatusInfo(dungeonId);
}

}  // namespace

QuestMarks questMarks(int status, bool isStage) {
    switch (status) {
        case 0:
            return {false, true, false};
        case 1:
            return {false, false, false};
        case 2:
            // The one status where the two kinds of row differ: the second flag is set for a stage
            // but not for a dungeon.
            return {false, false, true};
        case 3:
            return {false, isStage, false};
        default:
            return {true, false, false};
    }
}

// Gives a single unit, rounded down, and a limit itself still counts in the smaller unit: 90000
// seconds is 1 日, exactly 86400 is 24 時間, and exactly 3600 is 60 分. A minute or less, including
// negative values, gives an empty unit, which the cell takes as nothing to show.
RemainingTime remainingTimeOf(std::int64_t seconds) {
    if (seconds <= kMinute) return {0, ""};
    if (seconds > kDay) return {seconds / kDay, "日"};
    if (seconds > kHour) return {seconds / kHour, "時間"};
    return {seconds / kMinute, "分"};
}

// `now` and `local` must describe the same moment, since some categories use one and some the
// other. At 21:30:00 the day has 86399 - 77400 = 8999 seconds left, which remainingTimeOf turns
// into 2 時間. An event past its end gives a negative value, which ends up not being shown.
std::int64_t dungeonRemainingSeconds(const Data::DungeonInfo& dungeon, std::int64_t now,
                                     const std::tm& local) {
    const std::int64_t untilEndOfDay = kEndOfDay - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    switch (dungeon.getCategory()) {
        case Dungeon::Event:
            return dungeon.getPlayableEndTime() - now;
        case Dungeon::Weekday:
            return untilEndOfDay;
        case Dungeon::Normal:
            // A normal dungeon counts down only while its bonus applies, and then to the end of
            // the day, not to the end of the bonus term.
            return dungeon.isInBonusTerm(now, local.tm_wday) ? untilEndOfDay : 0;
        default:
            return 0;
    }
}

// --- dungeon cell ---

engine::Node* TableViewDungeonCellUI::createLayoutNode() {
    using Cell = TableViewDungeonCell;
    engine::Node* layout = frameLayout();
    addLabel(layout, Cell::NameTag, "", 30, -60, 10)->enableShadow({0, 0, 0, 255}, {1, -2});
    addSprite(layout, Cell::NewTag, "icon_new.png", -300, 30);
    addSprite(layout, Cell::ClearTag, "item_clear.png", 270, 0);
    // The three notes share one position because setDungeonInfo shows at most one of them.
    addLabel(layout, Cell::ExpNoteTag, "取得経験値2倍！", 20, -120, -30);
    addLabel(layout, Cell::DropNoteTag, "おふだドロップ率2倍！", 20, -120, -30);
    addLabel(layout, Cell::StaminaNoteTag, "消費体力1/2！", 20, -120, -30);
    addLabel(layout, Cell::RemainCaptionTag, "あと", 20, 120, -30);
    addLabel(layout, Cell::RemainNumberTag, "", 24, 170, -30);
    // The units are separate labels around the same spot, of which at most one is visible. The
    // two-character one sits 10 further right to leave room for the number.
    addLabel(layout, Cell::DayTag, "日", 20, 215, -30);
    addLabel(layout, Cell::HourTag, "時間", 20, 225, -30);
    addLabel(layout, Cell::MinuteTag, "分", 20, 215, -30);
    return layout;
}

TableViewDungeonCell* TableViewDungeonCell::create() {
    return engine::createWithInit<TableViewDungeonCell>();
}

bool TableViewDungeonCell::init() {
    if (!TableViewCell::init()) return false;
    mLayout = TableViewDungeonCellUI::createLayoutNode();
    addChild(mLayout);
    return true;
}

engine::Node* TableViewDungeonCell::part(int tag) const {
    return mLayout->getChildByTag(tag);
}

// Refills the existing parts instead of building new ones, so each part that depends on the
// dungeon has to be set or hidden here. A null dungeon leaves the cell as it was.
void TableViewDungeonCell::setDungeonInfo(const Data::DungeonInfo* dungeon) {
    if (!dungeon) return;
    static_cast<engine::Label*>(part(NameTag))->setString(dungeon->getName());
    const Data::DungeonStatusInfo* status = statusOf(dungeon->getId());
    showMarks(mLayout, NewTag, ClearTag, status ? status->getStatus() : 0, false);

    const engine::Clock& clock = engine::clock();
    // The clock is read once, so the bonus note and the remaining time are worked out for the same
    // second.
    const std::int64_t now = clock.epochSeconds();
    const std::tm local = clock.localTime(now);
    // Hidden first, because the switch below only ever shows a note; without this, the note of a
    // dungeon set earlier would remain.
    for (int tag : {ExpNoteTag, DropNoteTag, StaminaNoteTag})
        part(tag)->setVisible(false);
    if (dungeon->isInBonusTerm(now, local.tm_wday)) {
        switch (dungeon->getBonusType()) {
            case Dungeon::StaminaBonus:
                part(StaminaNoteTag)->setVisible(true);
                break;
            case Dungeon::DropBonus:
                part(DropNoteTag)->setVisible(true);
                break;
            case Dungeon::ExpBonus:
                part(ExpNoteTag)->setVisible(true);
                break;
            default:
                break;
        }
    }

    const RemainingTime remaining = remainingTimeOf(dungeonRemainingSeconds(*dungeon, now, local));
    // Copied into a string so that the comparisons below are by content. The texts must match
    // those of remainingTimeOf exactly, or the number would appear without its unit.
    const std::string unit = remaining.unit;
    part(DayTag)->setVisible(unit == "日");
    part(HourTag)->setVisible(unit == "時間");
    part(MinuteTag)->setVisible(unit == "分");
    part(RemainCaptionTag)->setVisible(!unit.empty());
    part(RemainNumberTag)->setVisible(!unit.empty());
    // Set even when the label is hidden, in which case the text is just 0.
    static_cast<engine::Label*>(part(RemainNumberTag))->setString(std::to_string(remaining.number));
}

// --- stage cell ---

engine::Node* TableViewStageCellUI::createLayoutNode() {
    using Cell = TableViewStageCell;
    engine::Node* layout = frameLayout();
    addLabel(layout, Cell::NameTag, "", 30, -60, 10)->enableShadow({0, 0, 0, 255}, {1, -2});
    addSprite(layout, Cell::NewTag, "icon_new.png", -300, 30);
    addSprite(layout, Cell::ClearTag, "item_clear.png", 270, 0);
    // Two pairs of caption and value along one line. The values start empty and are filled in by
    // setStageInfo, while the captions never change.
    for (const auto& [tag, text, x] :
         {std::tuple{Cell::StaminaCaptionTag, "体力", -200.0f}, std::tuple{Cell::StaminaTag, "", -140.0f},
          std::tuple{Cell::BattleCaptionTag, "バトル", 0.0f}, std::tuple{Cell::BattleTag, "", 70.0f}})
        addLabel(layout, tag, text, 22, x, -30)->enableOutline({0, 0, 0, 255}, 2);
    return layout;
}

TableViewStageCell* TableViewStageCell::create() {
    return engine::createWithInit<TableViewStageCell>();
}

bool TableViewStageCell::init() {
    if (!TableViewCell::init()) return false;
    mLayout = TableViewStageCellUI::createLayoutNode();
    addChild(mLayout);
    return true;
}

engine::Node* TableViewStageCell::part(int tag) const {
    return mLayout->getChildByTag(tag);
}

// Needs both the stage and its dungeon, because the stamina and the status are looked up by the
// two ids together. If either is null, the cell keeps its contents.
void TableViewStageCell::setStageInfo(const Data::StageInfo* stage, const Data::DungeonInfo* dungeon) {
    if (!stage || !dungeon) return;
    static_cast<engine::Label*>(part(NameTag))->setString(stage->getName());
    static_cast<engine::Label*>(part(StaminaTag))
        ->setString(
            std::to_string(Data::Helper::getStaminaConsideredBonusType(dungeon->getId(), stage->getId())));
    static_cast<engine::Label*>(part(BattleTag))->setString(std::to_string(stage->getBattleCount()));
    const Data::DungeonStatusInfo* status = statusOf(dungeon->getId());
    // The stage's status is kept inside the dungeon's record, so a dungeon without one gives all
    // its stages status 0.
    showMarks(mLayout, NewTag, ClearTag, status ? status->getStageStatus(stage->getId(), 3) : 0, true);
}

}  // namespace Fenwaro::Scenes::Menu
