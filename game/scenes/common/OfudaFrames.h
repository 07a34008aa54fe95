#pragma once

// The large talisman pictures of the creature scenes (not the icon-sized ones of ZelvakIcon), by rarity.
namespace Fenwaro::ResourcesPath::Image::Ofuda {

inline constexpr const char* Normal = "item_ohuda_normal.png";
inline constexpr const char* Bronze = "item_ohuda_bronze.png";
inline constexpr const char* Silver = "item_ohuda_silver.png";
inline constexpr const char* Gold = "item_ohuda_gold.png";

// 1 and 2 normal, 3 bronze, 4 silver, any other value gold.
inline constexpr const char* forRarity(int rarity) {
    switch (rarity) {
        case 1:
        case 2:
            return Normal;
        case 3:
            return Bronze;
        case 4:
            return Silver;
        default:
            return Gold;
    }
}

}  // namespace Fenwaro::ResourcesPath::Image::Ofuda
