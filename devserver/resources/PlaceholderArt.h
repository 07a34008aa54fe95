#pragma once

#include <string>
#include <vector>

namespace devserver {

// Pictures the local resource server hands out in place of the distributor's art: creature silhouettes
// tinted by element, icon atlases of 100 creatures with their sprite-frame descriptions, and dungeon
// backgrounds. Deterministic for the same arguments, so their digests are stable between runs.
namespace placeholder {

// A creature's full picture as PNG, `side` pixels square.
std::string creaturePicture(int id, int element, int side);

// One icon atlas as PNG: a 10 x 10 grid of kIconSide-pixel icons for the creatures in `ids` (at most
// 100), each at the cell (id - 1) % 100.
inline constexpr int kIconSide = 100;
std::string iconAtlas(const std::vector<int>& ids, const std::vector<int>& elements);
// Its description in the texture packers' property-list format (format 2), one frame per id named by
// `frameName(id)`, for the image `imageName`.
std::string iconAtlasPlist(const std::vector<int>& ids, const std::string& imageName,
                           std::string (*frameName)(int id));

// A dungeon background, 720 x 1280, as JPEG (PNG when the build has no JPEG encoder).
std::string dungeonBackground(int id);

}  // namespace placeholder

}  // namespace devserver
