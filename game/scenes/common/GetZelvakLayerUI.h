#pragma once

namespace engine {
class Node;
}

namespace Fenwaro::Scenes::Gacha {

// The node tree of the single-creature reveal card: a 720 x 1280 node whose anchor counts for its
// position, holding the creature base (tag 1) and the three hidden rarity banners (tags 2, 11, 21).
class GetZelvakLayerUI {
public:
    static constexpr int kZelvakBaseTag = 1;
    static constexpr int kBannerThreeTag = 2;
    static constexpr int kBannerFourTag = 11;
    static constexpr int kBannerFiveTag = 21;

    static engine::Node* createLayoutNode();
};

}  // namespace Fenwaro::Scenes::Gacha
