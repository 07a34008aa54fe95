#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

struct PlistValue;

// Sprite frames by name, for the whole process (main thread), read from the XML property-list atlas
// descriptions that texture packers write (formats 0 to 3). A name added again replaces the earlier frame.
// Failures return false and are logged; a failed file registers nothing.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // The description found through Files::fullPathForFilename; the texture is the metadata's
    // textureFileName beside the description, or the description's name with ".png".
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // The texture loaded through the TextureCache under `textureKey`.
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureKey);
    // Against a texture that is already loaded (decrypted pictures).
    bool addSpriteFramesWithFile(const std::string& plistPath, Texture* texture);
    // Description text (decrypted or generated) against a loaded texture. `sourceName` names the atlas in
    // logs and in removeSpriteFramesFromFile.
    bool addSpriteFramesWithData(std::string_view plistText, Texture* texture,
                                 const std::string& sourceName = {});
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;

    // Null when missing.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frame, or a placeholder frame sized from the known sizes (64 x 64 otherwise); never null. The
    // first miss of each name is logged.
    SpriteFrame* getOrPlaceholder(const std::string& name);

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeSpriteFramesFromTexture(Texture* texture);
    void removeSpriteFrames();

    // Sizes for placeholders of frames and images whose art is absent.
    Size getPlaceholderSize(const std::string& name) const;
    void setPlaceholderSize(const std::string& name, Size size);
    // Lines "name width height"; '#' starts a comment. Resolved through Files. False when unreadable; bad
    // lines are skipped and logged.
    bool loadPlaceholderSizes(const std::string& path);

    static constexpr Size kDefaultPlaceholderSize{64, 64};

private:
    SpriteFrameCache() = default;
    bool registerFrames(const PlistValue& root, Texture* texture, const std::string& sourceName);
    static std::string textureKeyFor(const std::string& plistPath, const PlistValue& root);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> mFrames;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> mPlaceholders;
    std::unordered_map<std::string, std::vector<std::string>> mFramesByFile;
    std::unordered_map<std::string, Size> mKnownSizes;
};

}  // namespace engine
