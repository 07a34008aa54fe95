// The creature icons of every element and type on one screen: single- and two-element frames, the
// picture types, the talismans by rarity, owned creatures with their level, in-use cover, number
// badges and skill glow, and a talisman turning into its creature. Tap an icon to count the number up
// with a pop; hold one for half a second to toggle its glow. The creature icons come from atlases made
// the way the local server makes them; the icons' packaged art is drawn.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "devserver/resources/ResourceFixtures.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/common/OfudaToZelvakIconLayer.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/common/ZelvakIconTapListener.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "keltra/services/FileUtils.h"

namespace demos {

namespace {

using Fenwaro::Scenes::NumericLabel;
using Fenwaro::Scenes::OfudaToZelvakIconLayer;
using Fenwaro::Scenes::UserZelvakIcon;
using Fenwaro::Scenes::ZelvakIcon;
using Type = Fenwaro::Scenes::ZelvakIcon::Type;
namespace Paths = Fenwaro::DLResourcesPath;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
// Caption heights (0: the row goes on the last caption) and icon centres of the rows, top to bottom.
constexpr float kCaptionToIcons = 75;
// The change starts 1 s after a layer is made, so 0.9 s more puts its end near 1.9 s, well before
// the 3 s timer replaces the layer. Keep the sum of the two below 3 s.
constexpr float kRevealSeconds = 0.9f;

}  // namespace

// Writes the local server's fixtures for the two resource types this screen reads, creature files
// and data files, into the working directory. It has to run before the master data and the atlases
// are loaded, since both come from there.
void seedMissingCreatureFiles() {
    const auto& store = *Keltra::FileUtils::getInstance();
    for (const auto& file :
         devserver::makeFixtureFiles(std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data")) {
        if (file.type != Paths::Zelvak && file.type != Paths::Data) continue;
        const std::string path = Paths::getRootPathWithType(file.type) + "/" + file.name;
        // A file that is already there is kept, whatever its content, so a changed fixture shows
        // only after the old copy is removed.
        if (store.isExistFileInWD(path)) continue;
        // A failed write is logged and the loop goes on, so one bad file does not keep the rest
        // from being written.
        if (!store.saveDataToFile(path, file.bytes.data(), file.bytes.size()))
            engine::log(engine::LogLevel::Warning, "demo: cannot write " + path);
    }
}

// Fills the user data with four owned creatures through the same writers that take server
// responses. The user ids 1001 to 1004 are the ones ownedIcons() and restartReveal() ask for.
void seedOwnedCreatures() {
    using engine::ValueMap;
    using engine::ValueVector;
    // Creatures already loaded are left alone. The ids used below may then be unknown, which is
    // one reason the icon code checks for null.
    if (!Fenwaro::Data::Server::UserDataManager::getInstance()->getUserZelvakInfoList().empty()) return;
    ValueVector owned;
    // Each row is the owned creature's id, its creature number and its level: {1002, 11, 12} is
    // owned creature 1002, of creature 11, at level 12.
    const int creatures[][3] = {{1001, 3, 99}, {1002, 11, 12}, {1003, 25, 1}, {1004, 37, 30}};
    for (const auto& [userId, zelvakId, level] : creatures)
        owned.push_back(ValueMap{{"user_zelvak_id", userId}, {"zelvak_id", zelvakId}, {"level", level}});
    // Creature 1001 leads party 1, so the first owned icon, the one asked for its in-use label,
    // belongs to a party.
    const ValueVector parties{ValueMap{{"party_id", 1}, {"boss_zelvak_id", 1001}}};
    const ValueMap response{
        {"data", ValueMap{{"user", ValueMap{{"user_zelvaks", owned}, {"zelvak_parties", parties}}}}}};
    // Both writers get the same response, with the two lists side by side under "data" and "user".
    Fenwaro::Data::Server::DataWriter::updateUserZelvakData(response);
    Fenwaro::Data::Server::DataWriter::updateUserPartyData(response);
}

namespace {

// The scene builds its rows once in init() and is itself the tap listener of the icons in them.
// The label and the counter are its children, so the raw pointers to them own nothing.
class IconsDemoScene final : public engine::Scene, public Fenwaro::Scenes::ZelvakIconTapListener {
public:
    bool init() override {
        if (!Scene::init()) return false;
        addChild(engine::LayerGradient::create({24, 30, 52, 255}, {52, 64, 104, 255}), -1);
        addText("ゼルバクアイコン", {360, 1240}, 40, engine::TextHAlign::Center);
        mStatus = addText("タップで数字、長押しで光", {360, 1195}, 24, engine::TextHAlign::Center);

        addRow(1150, "単属性 (火・水・木・光・闇)", creatureIcons({1, 4, 7, 10, 13}));
        addRow(980, "二属性", creatureIcons({2, 5, 8, 11, 14}));
        // No caption here: the icons go to 850 - 75 = 775, which is 130 below those of the row
        // above at 905, the same step as between columns.
        addRow(850, "", creatureIcons({3, 6, 9, 12, 15}));
        addRow(680, "種類 1-5", typeIcons());
        addRow(510, "お札 (レア度 1・2・3・4・5)", ofudaIcons({26, 1, 16, 2, 3}));
        addRow(340, "所持 (使用中・番号・スキル発動可・属性なし・空き)", ownedIcons());
        addRevealRow(170);
        return true;
    }

    // Uses mCounter, which addRevealRow() sets at the end of init(), so that row must stay even if
    // others are dropped.
    void onIconTapped(ZelvakIcon* icon) override {
        mStatus->setString("タップ: " + describe(icon));
        // Adds to the target and not to the figure shown, so two quick taps on 0 end at 200 even
        // if the first count is still running.
        mCounter->setValueWithAnimation(mCounter->getTargetValue() + 100, 0.5f, true);
    }
    void onIconLongTapped(ZelvakIcon* icon) override {
        mStatus->setString("長押し: " + describe(icon));
        // The glow layer's own visibility is the state of the toggle, so no flag is kept here that
        // could drift from it.
        icon->setAbleExertSkillEffectAnimation(!icon->getAbleExertSkillLayer()->isVisible());
    }

private:
    engine::Label* addText(const std::string& text, engine::Vec2 at, float size, engine::TextHAlign align) {
        engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
        // Left-aligned text is anchored at its left edge, so row captions all begin at x = 40
        // whatever their length. Any other alignment is centred on the point.
        label->setAnchorPoint({align == engine::TextHAlign::Left ? 0.0f : 0.5f, 0.5f});
        label->setPosition(at);
        label->enableOutline({0, 0, 0, 255}, 2);
        addChild(label, 1);
        return label;
    }

    // Five columns run from 100 to 620, evenly around x = 360, where the title is centred.
    static float column(std::size_t i) { return 100 + 130 * static_cast<float>(i); }

    // A row whose caption sits at `top` (none when empty) and its icons below it.
    void addRow(float top, const std::string& caption, const std::vector<ZelvakIcon*>& icons) {
        if (!caption.empty()) addText(caption, {40, top}, 22, engine::TextHAlign::Left);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            // An icon that could not be made leaves a gap: the index still advances, so the others
            // stay in the columns their caption names.
            if (!icons[i]) continue;
            icons[i]->setPosition(column(i), top - kCaptionToIcons);
            icons[i]->setTapListener(this);
            addChild(icons[i]);
        }
    }

    static std::vector<ZelvakIcon*> creatureIcons(const std::vector<int>& ids) {
        std::vector<ZelvakIcon*> icons;
        for (int id : ids)
            icons.push_back(ZelvakIcon::createWithZelvakID(id));
        return icons;
    }
    static std::vector<ZelvakIcon*> typeIcons() {
        std::vector<ZelvakIcon*> icons;
        for (Type type : {Type::Manager, Type::Blank1, Type::Blank2, Type::Remove, Type::Shop})
            icons.push_back(ZelvakIcon::createWithIconType(type));
        return icons;
    }
    static std::vector<ZelvakIcon*> ofudaIcons(const std::vector<int>& ids) {
        std::vector<ZelvakIcon*> icons;
        for (int id : ids)
            icons.push_back(ZelvakIcon::createAsOfuda(id));
        return icons;
    }
    // Builds the five owned icons in caption order. A null result is pushed as well, because the
    // lines after the loop pick icons by position: 0 gets the in-use label, 1 and 2 the number
    // badges, and 2 the skill glow.
    static std::vector<ZelvakIcon*> ownedIcons() {
        std::vector<UserZelvakIcon*> owned;
        // The last id, -1, matches none of the seeded creatures and gives the empty slot of the
        // caption.
        for (int userId : {1001, 1002, 1003, 1004, -1}) {
            owned.push_back(UserZelvakIcon::createWithUserZelvakID(userId));
            if (owned.back()) owned.back()->showLevel();
        }
        if (owned[0]) owned[0]->changeUseLabelInAllParty();
        if (owned[1]) owned[1]->addBadge(1);
        if (owned[2]) {
            owned[2]->addBadge(2);
            owned[2]->setAbleExertSkillEffectAnimation(true);
        }
        // A vector of derived pointers does not convert to one of base pointers, so the range
        // constructor converts them one by one.
        return {owned.begin(), owned.end()};
    }

    // Two talismans that turn into their creatures, again every few seconds, and the tap counter.
    void addRevealRow(float top) {
        addText("お札からゼルバクへ・数字", {40, top}, 22, engine::TextHAlign::Left);
        const float y = top - kCaptionToIcons;
        restartReveal(y);
        // The pair made just above is replaced on every tick. y is captured by value because it is
        // a local that is gone when the timer fires.
        schedule([this, y](float) { restartReveal(y); }, 3.0f, "reveal");
        mCounter = NumericLabel::createWithBMFontName("fonts/zelvak_numeral.fnt", 0);
        mCounter->getLabel()->setColor(engine::Color3B::white());
        // 490 + 65 = 555 puts the counter midway between the fourth and fifth columns, clear of
        // the two reveals in the first and second.
        mCounter->setPosition(column(3) + 65, y);
        addChild(mCounter);
    }

    // Starts both reveals afresh. The old layers are found by tag and removed first, or new ones
    // would pile up on them every 3 s; on the first call there are none.
    void restartReveal(float y) {
        for (int tag : {kRevealTag, kRevealTag + 1})
            removeChildByTag(tag);
        const std::pair<int, bool> reveals[] = {{1002, true}, {1003, false}};
        for (std::size_t i = 0; i < 2; ++i) {
            OfudaToZelvakIconLayer* layer =
                OfudaToZelvakIconLayer::create(reveals[i].first, reveals[i].second);
            // A skipped layer leaves its column empty until the next restart tries again.
            if (!layer) continue;
            layer->setPosition(column(i), y);
            addChild(layer, 0, kRevealTag + static_cast<int>(i));
            // The timer is scheduled on the very layer it captures, not on the scene, because that
            // layer is replaced at each restart.
            layer->scheduleOnce([layer](float) { layer->changeToZelvak(kRevealSeconds); }, 1.0f, "change");
        }
    }

    static std::string describe(const ZelvakIcon* icon) {
        char text[64];
        // With two 11-character numbers the text takes 34 bytes in UTF-8, so the 64-byte buffer
        // does not cut it.
        std::snprintf(text, sizeof text, "種類 %d  No.%d", static_cast<int>(icon->getIconType()),
                      icon->getZelvakId());
        return text;
    }

    static constexpr int kRevealTag = 500;
    engine::Label* mStatus = nullptr;
    NumericLabel* mCounter = nullptr;
};

}  // namespace

// The order matters: files first, then the master data and the atlases read from them. A failed
// load is only logged, so the demo still opens.
void prepareCreatureIcons() {
    seedMissingCreatureFiles();
    auto* zelvaks = Fenwaro::Data::Local::ZelvakDataManager::getInstance();
    // The data is loaded only when no creature is there yet, so opening another demo first does
    // not cause a second load.
    if (zelvaks->getZelvakCount() == 0 && !zelvaks->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no creature data");
    if (!Fenwaro::Scenes::loadAllZelvakIconAtlas())
        engine::log(engine::LogLevel::Warning, "demo: an icon atlas did not load");
    Fenwaro::Scenes::registerZelvakIconStandIns();
}

// Owned creatures are seeded before the scene is made, because init() looks them up by user id at
// once.
engine::Scene* makeIconsDemo() {
    prepareCreatureIcons();
    seedOwnedCreatures();
    return engine::createWithInit<IconsDemoScene>();
}

}  // namespace demos
