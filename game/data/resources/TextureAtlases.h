/*
 * Gives each sprite-frame plist a compile-time name; inline constexpr lets many source files
 * include them without duplicate definitions.
 */
#pragma once

// The packaged sprite-frame atlases, by the screens that load them.
namespace Fenwaro::ResourcesPath::TextureAtlas {

inline constexpr const char* Common = "texture/common.plist";
inline constexpr const char* InvalidAntiAlias = "texture/invalid_anti_alias.plist";
inline constexpr const char* MenuScene = "texture/menu_scene.plist";
inline constexpr const char* QuestScene = "texture/quest_scene.plist";
// The name leaves out the _scene of the file, so a path cannot be derived from its constant.
inline constexpr const char* CommonAnimation = "texture/common_animation_scene.plist";
inline constexpr const char* FriendGachaScene = "texture/friend_gacha_scene.plist";
inline constexpr const char* RareGachaScene = "texture/rare_gacha_scene.plist";
inline constexpr const char* Tutorial = "texture/tutorial.plist";

}  // namespace Fenwaro::ResourcesPath::TextureAtlas
