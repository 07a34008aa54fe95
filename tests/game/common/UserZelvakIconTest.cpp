/*
 * Covers the icon of a creature the player owns, looked up by its owned id, and the layer that
 * turns a talisman into such a creature. SetUp feeds a small server response through DataWriter
 * into the shared UserDataManager, and the icons then find level, species and party membership
 * there. The tests change slots, add covers and badges, and compare the icon's ids and child nodes
 * with that data.
 */
#include "game/scenes/common/UserZelvakIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/OfudaToZelvakIconLayer.h"
#include "tests/game/common/IconTestSupport.h"

namespace {

using Fenwaro::Scenes::OfudaToZelvakIconLayer;
using Fenwaro::Scenes::UserZelvakIcon;
using Fenwaro::Scenes::ZelvakIcon;
using Type = Fenwaro::Scenes::ZelvakIcon::Type;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Species 1 (fire, max level 50) and 2 (water and earth, rarity 4); owned creatures 101 (species 1 at
// level 50), 102 (species 2 at level 7) and 103 (species 1 at level 3); party 1 holds 101 as boss and
// 102 as a member, with empty member slots.
class UserZelvakIconTest : public icontest::Fixture {
protected:
    void SetUp() override {
        // The fields are species id, element, second element, rarity and highest level. A second
        // element of 6 stands for none, so species 1 has one element and species 2 has two.
        loadSpecies({{1, 0, 6, 2, 50}, {2, 1, 2, 4, 60}});
        ValueVector owned;
        // The first entry names the tuple type, and the braced entries after it take the same
        // type.
        for (auto [userId, zelvakId, level] : {std::tuple{101, 1, 50}, {102, 2, 7}, {103, 1, 3}})
            owned.push_back(ValueMap{{"user_zelvak_id", userId}, {"zelvak_id", zelvakId}, {"level", level}});
        ValueVector parties{ValueMap{{"party_id", 1},
                                     {"boss_zelvak_id", 101},
                                     {"member_zelvak_id_1", 102},
                                     {"member_zelvak_id_2", -1},
                                     {"member_zelvak_id_3", -1},
                                     {"member_zelvak_id_4", -1}}};
        // The nesting follows the server's answer, data then user, because both writers below are
        // handed the whole response.
        const ValueMap response{
            {"data", ValueMap{{"user", ValueMap{{"user_zelvaks", owned}, {"zelvak_parties", parties}}}}}};
        Fenwaro::Data::Server::DataWriter::updateUserZelvakData(response);
        Fenwaro::Data::Server::DataWriter::updateUserPartyData(response);
        // Stops here if the last creature did not arrive; otherwise the tests would fail later
        // with less telling messages.
        ASSERT_NE(Fenwaro::Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(103), nullptr);
    }
    // The RefPtr keeps an icon alive that is in no scene. It is empty when creation fails, as for
    // an id the player does not own.
    static engine::RefPtr<UserZelvakIcon> make(int userId) {
        return engine::RefPtr<UserZelvakIcon>(UserZelvakIcon::createWithUserZelvakID(userId));
    }
};

TEST_F(UserZelvakIconTest, OwnedCreatureOrEmptySlotOrNothing) {
    auto owned = make(102);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->getUserZelvakId(), 102);
    EXPECT_EQ(owned->getZelvakId(), 2);
    EXPECT_EQ(owned->getIconType(), Type::Zelvak);

    // -1 is a valid request for an empty slot and gives a Blank2 icon, unlike the unowned 999
    // below, which gives no icon.
    auto empty = make(-1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getIconType(), Type::Blank2);
    EXPECT_EQ(empty->getOtherSprite()->getDisplayName(), "icon_blank_002.png");
    EXPECT_EQ(empty->getUserZelvakId(), -1);

    EXPECT_FALSE(make(999)) << "not owned";
    auto shop = engine::RefPtr<UserZelvakIcon>(UserZelvakIcon::createWithIconType(Type::Shop));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getUserZelvakId(), -1);
}

TEST_F(UserZelvakIconTest, SlotChangesKeepPictureAndIdTogether) {
    auto icon = make(101);
    ASSERT_TRUE(icon->updateIconType(Type::Zelvak, 102));
    EXPECT_EQ(icon->getUserZelvakId(), 102);
    EXPECT_EQ(icon->getZelvakId(), 2);

    // The id passed along with the empty type is ignored: the slot ends at -1, not 102.
    ASSERT_TRUE(icon->updateIconType(Type::Blank2, 102));
    EXPECT_EQ(icon->getIconType(), Type::Blank2);
    EXPECT_EQ(icon->getUserZelvakId(), -1);

    // A refused change must leave the slot usable, so the same icon is filled with 103 right
    // after.
    EXPECT_FALSE(icon->updateIconType(Type::Zelvak, 999)) << "not owned: still empty";
    EXPECT_EQ(icon->getIconType(), Type::Blank2);
    ASSERT_TRUE(icon->updateIconType(Type::Zelvak, 103));
    EXPECT_EQ(icon->getUserZelvakId(), 103);
    EXPECT_EQ(icon->getZelvakId(), 1);
    EXPECT_TRUE(icon->getZelvakSprite()->isVisible());
}

TEST_F(UserZelvakIconTest, UnsupportedChangeIsRefusedAndChangesNothing) {
    struct Case {
        int start;  // owned id, or -1 for the empty slot
        Type to;
    };
    // None of these starts may reach the type beside it. The last case asks an empty slot to
    // become the same empty slot, which is refused here although the plain ZelvakIcon answers true
    // to the same type.
    const Case cases[] = {
        {101, Type::Remove}, {101, Type::Ofuda}, {101, Type::Blank1}, {-1, Type::Shop}, {-1, Type::Blank2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.to));
        auto icon = make(c.start);
        const Type type = icon->getIconType();
        // 102 is an owned creature, so the refusal comes from the type and not from a bad id.
        EXPECT_FALSE(icon->updateIconType(c.to, 102));
        EXPECT_EQ(icon->getIconType(), type);
        EXPECT_EQ(icon->getUserZelvakId(), c.start);
        // Creature 101 is of species 1, and the empty slot has no species.
        EXPECT_EQ(icon->getZelvakId(), c.start == -1 ? -1 : 1);
    }
    // A picture icon cannot become a creature either.
    auto remove = engine::RefPtr<UserZelvakIcon>(UserZelvakIcon::createWithIconType(Type::Remove));
    EXPECT_FALSE(remove->updateIconType(Type::Zelvak, 101));
    EXPECT_EQ(remove->getIconType(), Type::Remove);
    EXPECT_FALSE(remove->updateIcon(101));
}

TEST_F(UserZelvakIconTest, LevelOfTheOwnedCreature) {
    // Creature 101 is at level 50, the highest for species 1, so the word for maximum takes the
    // place of the number. Creature 102 at level 7 is below the 60 of species 2 and shows its
    // number.
    auto max = make(101);
    max->showLevel();
    EXPECT_EQ(max->getStatusLabel()->getString(), "Lv.最大");
    auto seven = make(102);
    seven->showLevel();
    EXPECT_EQ(seven->getStatusLabel()->getString(), "Lv.7");
    EXPECT_EQ(seven->getStatusLabel()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    auto empty = make(-1);
    empty->showLevel();
    EXPECT_EQ(empty->getStatusLabel(), nullptr);
}

TEST_F(UserZelvakIconTest, InUseCoverAndBadgeSitAboveThePictureWithTheirTags) {
    auto icon = make(101);
    icon->addUseLabel();
    icon->addUseLabel();  // once
    icon->addBadge(3);
    std::vector<engine::Node*> covers;
    // Goes through the children by hand because a lookup by tag gives one node and would hide a
    // second cover. Two addUseLabel calls and one addBadge must leave two nodes.
    for (engine::Node* child : icon->getChildren())
        if (child->getTag() == 0 || child->getTag() == 1) covers.push_back(child);
    ASSERT_EQ(covers.size(), 2u);

    auto* use = dynamic_cast<engine::LayerColor*>(icon->getChildByTag(UserZelvakIcon::kUseLabelTag));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getLocalZOrder(), 100);
    // The cover has the size of the icon, and at opacity 120 of 255 the picture still shows
    // through. Its text sits at half of 110 on both axes.
    EXPECT_EQ(use->getContentSize(), engine::Size(110, 110));
    EXPECT_EQ(use->getColor(), engine::Color3B::black());
    EXPECT_EQ(use->getOpacity(), 120);
    ASSERT_EQ(use->getChildrenCount(), 1u);
    auto* text = dynamic_cast<engine::Label*>(use->getChildren()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "使用中");
    EXPECT_EQ(text->getPosition(), engine::Vec2(55, 55));
    EXPECT_EQ(text->getFontSize(), 22);
    EXPECT_EQ(text->getColor(), (engine::Color3B{250, 90, 58}));

    // The badge hangs on a cover node of its own, and the number is a child of the badge sprite.
    // The number's position (24, 27) is therefore measured from the badge and not from the icon.
    engine::Node* badgeCover = icon->getChildByTag(UserZelvakIcon::kBadgeTag);
    ASSERT_NE(badgeCover, nullptr);
    EXPECT_EQ(badgeCover->getLocalZOrder(), 100);
    auto* badge = dynamic_cast<engine::Sprite*>(badgeCover->getChildren().at(0));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getDisplayName(), "badge_002.png");
    EXPECT_EQ(badge->getPosition(), engine::Vec2(86, 84));
    auto* number = dynamic_cast<engine::Label*>(badge->getChildren().at(0));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "3");
    EXPECT_EQ(number->getFontSize(), 20);
    EXPECT_EQ(number->getPosition(), engine::Vec2(24, 27));

    icon->removeUseLabel();
    icon->removeBadge();
    EXPECT_EQ(icon->getChildByTag(0), nullptr);
    EXPECT_EQ(icon->getChildByTag(1), nullptr);

    // An empty slot has no creature to mark, so both calls must leave it without a cover.
    auto empty = make(-1);
    empty->addUseLabel();
    empty->addBadge(1);
    EXPECT_EQ(empty->getChildByTag(0), nullptr) << "creature icons only";
    EXPECT_EQ(empty->getChildByTag(1), nullptr);
}

TEST_F(UserZelvakIconTest, InUseFollowsTheParties) {
    // 101 is in the party as boss and 102 as a member. 103 is of the same species as 101 but in no
    // party, which shows that the match is by owned id and not by species.
    const std::pair<int, bool> cases[] = {{101, true}, {102, true}, {103, false}, {-1, false}};
    const auto* party = Fenwaro::Data::Server::UserDataManager::getInstance()->getUserPartyInfo(1);
    for (const auto& [userId, inUse] : cases) {
        SCOPED_TRACE(userId);
        auto icon = make(userId);
        EXPECT_EQ(icon->isUseInAllParty(), inUse);
        icon->changeUseLabelInAllParty();
        EXPECT_EQ(icon->getChildByTag(0) != nullptr, inUse);
        // A null party counts as no party and takes off the cover that the previous call may have
        // added.
        icon->changeUseLabelInEachParty(nullptr);
        EXPECT_EQ(icon->getChildByTag(0), nullptr);
        // Party 1 is the only party loaded, so the answer has to match the one for all parties.
        icon->changeUseLabelInEachParty(party);
        EXPECT_EQ(icon->getChildByTag(0) != nullptr, inUse);
    }
}

TEST_F(UserZelvakIconTest, TalismanTurnsIntoTheCreature) {
    engine::Scene* scene = runScene();
    // Creature 102 is of species 2 with rarity 4, hence the silver talisman. The second argument
    // asks for the "new" mark.
    auto* layer = OfudaToZelvakIconLayer::create(102, true);
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    ZelvakIcon* ofuda = layer->getOfudaIcon();
    ZelvakIcon* zelvak = layer->getZelvakIcon();
    ASSERT_TRUE(ofuda && zelvak);
    EXPECT_EQ(ofuda->getIconType(), Type::Ofuda);
    EXPECT_EQ(ofuda->getOtherSprite()->getDisplayName(), "icon_ohuda_silver.png");
    EXPECT_EQ(zelvak->getZelvakId(), 2);
    EXPECT_EQ(ofuda->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(zelvak->getPosition(), engine::Vec2(0, 0));
    // The creature lies on the same spot as the talisman but starts fully transparent, so only the
    // talisman is seen before the change.
    EXPECT_EQ(zelvak->getOpacity(), 0);
    EXPECT_EQ(zelvak->getZelvakSprite()->getOpacity(), 0) << "children included";
    ASSERT_NE(layer->getNewSprite(), nullptr);
    EXPECT_EQ(layer->getNewSprite()->getDisplayName(), "icon_new.png");
    EXPECT_EQ(layer->getNewSprite()->getPosition(), engine::Vec2(20, 35));

    layer->changeToZelvak(0.9f);
    // 1.0 s is past the 0.9 s change, so the fades must have reached their ends: 0 for the
    // talisman, 255 for the creature and its frame.
    app.advance(1.0);
    EXPECT_EQ(ofuda->getOtherSprite()->getOpacity(), 0);
    EXPECT_EQ(zelvak->getZelvakSprite()->getOpacity(), 255);
    EXPECT_EQ(zelvak->getFirstFrame()->getOpacity(), 255);

    // Without the flag no "new" sprite is made at all, and an unowned id gives no layer.
    auto* plain = OfudaToZelvakIconLayer::create(101, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getNewSprite(), nullptr);
    EXPECT_EQ(OfudaToZelvakIconLayer::create(999, true), nullptr);
}

}  // namespace
