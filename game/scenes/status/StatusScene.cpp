/*
 * Fills a detail screen with one creature's art and figures and pops it again on request.
 * initSceneWithArgs turns the identifier into a species id, shadows the labels, adds the icon and
 * picture, writes the texts common to the scene types, and then picks a routine for the level,
 * stats and skill figures; those routines end in setFigures. Nodes are addressed by tag paths such
 * as "1/4/1", so the strings here must match the layout's tags. A missing species, atlas, icon,
 * picture or holder fails the init.
 */
#include "game/scenes/status/StatusScene.h"

#include <cstdio>

#include "engine/core/Transition.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/constants/ZelvakConstants.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/quest/skillpanel/AllySkillPanel.h"
#include "keltra/services/FileUtils.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Status {

namespace {

constexpr const char* kMax = "最大";
constexpr const char* kNone = "なし";
constexpr const char* kNoNext = "-";
// Frame put on the race icon when the race has none, so the layout's own frame does not stay
// visible.
constexpr const char* kTransparent = "transparent1x1.png";
constexpr int kStars = 10;
constexpr float kFloatingLift = 175;

// The buffer holds 31 bytes and the terminator; snprintf cuts off anything longer. The format must
// take exactly one int.
std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string number(int value) {
    return formatInt("%d", value);
}

// The order of the names follows the race numbers 0 to 3. Any other number gives an empty string.
const char* raceText(int race) {
    static constexpr const char* kNames[] = {"にんげん", "どうぶつ", "もののけ", "そざい"};
    return race >= 0 && race < 4 ? kNames[race] : "";
}

// How far a floating creature's picture stands off the floor: the larger its slot, the less.
float floatingLift(const Data::ZelvakBaseInfo& zelvak) {
    // With a base of 175, a floating creature of Size350 is lifted 17.5, one of Size230 70, and
    // the remaining sizes 87.5. Other floating types stand on the floor.
    if (zelvak.getFloatingType() != 1) return 0;
    switch (zelvak.getDisplaySize()) {
        case Constants::Zelvak::Size350:
            return kFloatingLift * 0.1f;
        case Constants::Zelvak::Size230:
            return kFloatingLift * 0.4f;
        default:
            return kFloatingLift * 0.5f;
    }
}

// Walks the whole subtree and accepts null. Buttons are handled apart from labels because their
// title is reached through getTitleLabel.
void shadowLabels(engine::Node* node) {
    if (!node) return;
    const engine::Color4B black{0, 0, 0, 255};
    const engine::Vec2 offset{1, -2};
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->enableShadow(black, offset);
    if (auto* button = dynamic_cast<engine::ControlButton*>(node))
        if (engine::Label* title = button->getTitleLabel()) title->enableShadow(black, offset);
    for (engine::Node* child : node->getChildren())
        shadowLabels(child);
}

}  // namespace

engine::Scene* StatusScene::createScene(int identifier, int sceneType, int value) {
    return CreateFuncWithLayoutTemplate::createScene<StatusScene, StatusSceneLoader>(identifier, sceneType,
                                                                                     value);
}

bool StatusScene::pushStatusScene(int identifier, int sceneType, int value) {
    return Keltra::TransitionSupport::pushScene<StatusScene, engine::TransitionFade>(
        kPushFadeSeconds, identifier, sceneType, value);
}

engine::Node* StatusScene::nodeAt(const std::string& path) const {
    return Keltra::getNodeByTagPath(this, path);
}

// A path that leads nowhere, or to a node that is not a label, is ignored silently, so a layout
// change shows up as a text that stays unset rather than as a failure.
void StatusScene::setText(const std::string& path, const std::string& text) const {
    if (auto* label = dynamic_cast<engine::Label*>(nodeAt(path))) label->setString(text);
}

bool StatusScene::initSceneWithArgs(int identifier, int sceneType, int value) {
    // Turns on key delivery, on which onKeyReleased and thus the back key depend.
    setKeyboardEnabled(true);
    mZelvakId = resolveZelvakId(identifier, sceneType);
    const Data::ZelvakBaseInfo* master =
        Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(mZelvakId);
    // An id that names nothing (a stale owned id, a friend who left) fails the scene, so nothing is pushed.
    if (!master) {
        engine::log(engine::LogLevel::Warning, "status scene: no creature for id " + number(identifier) +
                                                   " of type " + number(sceneType));
        return false;
    }
    // Runs before the icon and picture are added, so the shadows go to the layout's own labels and
    // not to those inside the icon.
    initLabelSetting();
    if (!initZelvakSprites(mZelvakId) || !initCommon(mZelvakId)) return false;

    // initCommon has already set the shared texts and hidden the skill nodes where needed; what
    // follows adds the figures that depend on the scene type.
    const auto* users = Data::Server::UserDataManager::getInstance();
    switch (sceneType) {
        case MasterMax:
            initZelvakBaseInfo(*master);
            break;
        case MasterLevelOne:
            initZelvakBaseInfoLevelOne(*master, value);
            break;
        case UserZelvak:
            // The pointers here and in the friend case are dereferenced unchecked. They rely on
            // resolveZelvakId having found the same records, since a missing one becomes -1 and is
            // meant to stop at the master check above.
            initUserZelvakInfo(*users->getUserZelvakInfo(identifier), false);
            break;
        case FriendLeader:
            initUserZelvakInfo(*users->getUserFriendInfo(identifier)->getZelvakInfo(), true);
            break;
        default:
            return false;
    }
    return true;
}

// Species ids pass through unchanged, while owned and friend ids are looked up. A missing record
// at any link, including a friend without a leader, gives -1, as does an unknown scene type.
int StatusScene::resolveZelvakId(int identifier, int sceneType) const {
    const auto* users = Data::Server::UserDataManager::getInstance();
    switch (sceneType) {
        case MasterMax:
        case MasterLevelOne:
            return identifier;
        case UserZelvak: {
            const Data::UserZelvakInfo* owned = users->getUserZelvakInfo(identifier);
            return owned ? owned->getId() : -1;
        }
        case FriendLeader: {
            const Data::UserFriendInfo* user = users->getUserFriendInfo(identifier);
            const Data::UserZelvakInfo* leader = user ? user->getZelvakInfo() : nullptr;
            return leader ? leader->getId() : -1;
        }
        default:
            return -1;
    }
}

void StatusScene::initLabelSetting() {
    shadowLabels(this);
}

bool StatusScene::initZelvakSprites(int zelvakId) {
    // The icon atlas is loaded before the icon is created, and a failed load ends the init before
    // any node is added.
    if (!Keltra::FileUtils::getInstance()->loadEncryptedTextureAtlasFromWD(
            DLResourcesPath::getZelvakIconTextureAtlasImagePath(zelvakId),
            DLResourcesPath::getZelvakIconTextureAtlasPlistPath(zelvakId),
            DLResourcesPath::getImageFileBFKey())) {
        engine::log(engine::LogLevel::Warning,
                    "status scene: the icon atlas of creature " + number(zelvakId) + " did not load");
        return false;
    }
    engine::Node* iconHolder = nodeAt("1/3");
    engine::Node* pictureHolder = nodeAt("1/6");
    mZelvakIcon = ZelvakIcon::createWithZelvakID(zelvakId);
    mZelvakSprite = createZelvakSprite(zelvakId);
    // Everything is checked together before the first addChild, so a failure leaves both holders
    // untouched.
    if (!iconHolder || !pictureHolder || !mZelvakIcon || !mZelvakSprite) {
        engine::log(engine::LogLevel::Warning,
                    "status scene: the icon or picture of creature " + number(zelvakId) + " is missing");
        return false;
    }
    const engine::Size iconArea = iconHolder->getContentSize();
    mZelvakIcon->setPosition({iconArea.width / 2, iconArea.height / 2});
    iconHolder->addChild(mZelvakIcon.get());

    const engine::Size area = pictureHolder->getContentSize();
    const float height = mZelvakSprite->getContentSize().height;
    // Shrinks a picture that is too tall and never enlarges one: a height of 800 in an area of 600
    // gives a scale of 0.75. Width is not considered. The comparison with zero keeps the division
    // valid even if the area's height were negative.
    if (height > area.height && height > 0) mZelvakSprite->setScale(area.height / height);
    // The anchor is the bottom centre, so scaling keeps the feet in place and the y position below
    // is directly the height above the holder's floor. The lift itself is not scaled with the
    // picture.
    mZelvakSprite->setAnchorPoint({0.5f, 0});
    const auto* master = Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(zelvakId);
    mZelvakSprite->setPosition({area.width / 2, master ? floatingLift(*master) : 0});
    pictureHolder->addChild(mZelvakSprite.get());
    return true;
}

bool StatusScene::initCommon(int zelvakId) {
    const auto* master = Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(zelvakId);
    if (!master) return false;
    // Pads to at least four digits: 7 becomes 0007, and a five-digit id is shown whole.
    setText("1/1/2", formatInt("ゼルバク No.%04d", zelvakId));
    // Names are text, never formats.
    setText("1/1/1", master->getName());
    setText("1/2/1", number(master->getCost()));
    // The stars are tagged from 1. A rarity of 4 shows stars 1 to 4 and hides 5 to 10; a star
    // absent from the layout is skipped.
    for (int i = 1; i <= kStars; ++i)
        if (engine::Node* star = nodeAt("1/1/3/" + number(i))) star->setVisible(master->getRarity() >= i);

    const int element = master->getElement();
    if (auto* icon = dynamic_cast<engine::Sprite*>(nodeAt("1/7/1")))
        icon->setSpriteFrame(Quest::AllySkillPanel::elementIconFrame(element));
    setText("1/7/2", Constants::Zelvak::getElementString(element) + "属性");
    // A creature may have several races, but the first one alone decides the icon and text; an
    // empty list counts as RaceNone.
    const int race = master->getRaces().empty() ? Constants::Zelvak::RaceNone : master->getRaces().front();
    if (auto* icon = dynamic_cast<engine::Sprite*>(nodeAt("1/7/3"))) {
        const char* frame = Quest::AllySkillPanel::raceIconFrame(race);
        icon->setSpriteFrame(*frame ? frame : kTransparent);
    }
    setText("1/7/4", std::string(raceText(race)) + "タイプ");

    const auto* skills = Data::Local::SkillDataManager::getInstance();
    // The name decides whether a skill is shown, while the description depends on the id.
    // SkillDataManager is asked for skill info only when that id is positive.
    const bool hasSkill = !master->getSkillName().empty();
    setText("1/5/1/1", hasSkill ? master->getSkillName() : kNone);
    setText("1/5/1/4",
            master->getSkillId() > 0 ? skills->getSkillInfo(master->getSkillId()).mDescription : "");
    // Without a skill the level, the turns and two further nodes are hidden. setFigures still
    // writes the first two later, but does not make them visible again.
    for (const char* path : {"1/5/1/2", "1/5/1/3", "1/5/1/5/2", "1/5/1/5/3"})
        if (engine::Node* node = nodeAt(path)) node->setVisible(hasSkill);
    setText("1/5/2/1", master->getBossSkillName().empty() ? kNone : master->getBossSkillName());
    setText("1/5/2/4", skills->getBossSkillDescription(master->getBossSkillId()));
    return true;
}

// Level, next and skillLevel are strings so that the callers can pass 最大 or "-" in place of a
// number. The line built from the first three is cut at 255 bytes.
void StatusScene::setFigures(const std::string& level, int maxLevel, const std::string& next, int hp,
                             int attack, int recovery, const std::string& skillLevel, int skillTurns) {
    char text[256];
    std::snprintf(text, sizeof text, "レベル %s （最大レベル %d ）次のレベルまで %s", level.c_str(), maxLevel,
                  next.c_str());
    setText("1/8/2", text);
    setText("1/4/1", number(hp));
    setText("1/4/2", number(attack));
    setText("1/4/3", number(recovery));
    setText("1/5/1/2", skillLevel);
    setText("1/5/1/3", number(skillTurns));
}

void StatusScene::initZelvakBaseInfo(const Data::ZelvakBaseInfo& zelvak) {
    setFigures(kMax, zelvak.getMaxLv(), kNoNext, zelvak.getHpMax(), zelvak.getAttackMax(),
               zelvak.getRecoveryMax(), kMax, zelvak.getSkillTurnMin());
}

void StatusScene::initZelvakBaseInfoLevelOne(const Data::ZelvakBaseInfo& zelvak, int skillLevel) {
    const int turn = zelvak.getBaseSkillTurn();
    // Each skill level takes one turn off the base, so the maximum level is base minus minimum
    // plus 1. With base 10 and minimum 6, level 4 gives 4 < 4, false, and shows 4 with 7 turns;
    // level 5 gives 4 < 5, true, and shows 最大 with 6 turns.
    const bool max = turn - zelvak.getSkillTurnMin() < skillLevel;
    setFigures("1", zelvak.getMaxLv(), kNoNext, zelvak.getHpMin(), zelvak.getAttackMin(),
               zelvak.getRecoveryMin(), max ? kMax : number(skillLevel), turn - skillLevel + 1);
}

void StatusScene::initUserZelvakInfo(const Data::UserZelvakInfo& zelvak, bool isFriend) {
    // At maximum level the experience still needed is computed all the same, but the screen shows
    // "-" instead.
    const bool atMax = zelvak.getLevel() >= zelvak.getMaxLv();
    const int need = Data::Local::LevelDataManager::getInstance()->getRequiredEXPToNextLevel(
        &zelvak, zelvak.getLevel(), zelvak.getExp(), isFriend);
    // The same test as for a species at level 1, applied to the creature's own skill level. The
    // turns come from the record here instead of being derived.
    const bool skillMax = zelvak.getBaseSkillTurn() - zelvak.getSkillTurnMin() < zelvak.getSkillLv();
    setFigures(atMax ? kMax : number(zelvak.getLevel()), zelvak.getMaxLv(), atMax ? kNoNext : number(need),
               zelvak.getCurHp(), zelvak.getCurAttack(), zelvak.getCurRecovery(),
               skillMax ? kMax : number(zelvak.getSkillLv()), zelvak.getSkillTurn());
}

void StatusScene::backScene() {
    if (mIsBackedOut) return;
    // A back refused by the guard (during the push fade) changes nothing, so it can be pressed again.
    if (!Keltra::TransitionSupport::getInstance()) return;
    // Set before the pop, so a second tap or back key while the scene is leaving returns early and
    // does not pop the scene beneath.
    mIsBackedOut = true;
    playSE(ResourcesPath::SE::Back);
    Keltra::TransitionSupport::popScene();
}

void StatusScene::onTapBackButton(engine::Ref*, engine::ControlEvent) {
    backScene();
}

void StatusScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) backScene();
}

StatusScene::ControlHandler StatusScene::onResolveControlSelector(const std::string& name) {
    // Both names lead to the same handler, so either control closes the screen. Other names get
    // null. The handler captures this and must not outlive the scene.
    if (name != "onTapBack" && name != "onTapAll") return nullptr;
    return [this](engine::Ref* sender, engine::ControlEvent event) { onTapBackButton(sender, event); };
}

}  // namespace Fenwaro::Scenes::Status
