/*
 * Cuts a picture into a three by three grid and stretches it over the node's content size. The
 * picture setters go through setPicture, which stores the texture, region and trim data and resets
 * the content size, so a preferred size has to be set after the picture. Each draw slices both
 * axes afresh from the current insets and content size. It then narrows every cell to the part the
 * trimmed region covers and adds what is left as one quad copied from a shared base.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <array>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawClip.h"
#include "engine/scene/DrawContext.h"

namespace engine {

namespace {

// One axis of the slicing: source spans in the original picture and where each lands in the node.
struct Spans {
    std::array<float, 4> src;  // cut positions in the picture
    std::array<float, 4> dst;  // the same cuts in the node
};

// With original 30, a cap start of 10 and a length of 10, a target of 100 gives cuts at 0, 10, 90
// and 100: both caps keep 10 and the middle takes the other 80.
Spans slice(float original, float capStart, float capLength, float target) {
    // The two clamps keep the source cuts in ascending order, so insets that reach past the
    // picture give a zero-length span instead of a negative one.
    float start = std::clamp(capStart, 0.0f, original);
    float middle = std::clamp(capLength, 0.0f, original - start);
    float end = original - start - middle;
    Spans s;
    s.src = {0, start, start + middle, original};
    const float caps = start + end;
    if (target >= caps) {
        s.dst = {0, start, target - end, target};
    } else {
        const float k = caps > 0 ? target / caps : 0;
        // Both inner cuts land on the same point, so draw skips the middle. Two caps of 10 in a
        // target of 10 give k = 0.5 and cuts at 0, 5, 5 and 10.
        s.dst = {0, start * k, start * k, target};
    }
    return s;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return createWithInit<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Scale9Sprite* s = create();
    if (!s) return nullptr;
    s->setTexture(file);
    s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    Scale9Sprite* s = create();
    if (!s) return nullptr;
    s->setSpriteFrame(frameName);
    s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* s = create();
    if (!s) return nullptr;
    s->setSpriteFrame(frame);
    s->setCapInsets(capInsets);
    return s;
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Scale9Sprite::setPicture(Texture* texture, const Rect& region, bool rotated, Vec2 offset,
                              Size original) {
    mTexture = texture;
    mRegion = region;
    mRotated = rotated;
    mOffset = offset;
    mOriginalSize = original;
    setContentSize(original);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture and size in place.
    if (!frame) return;
    mFrame = frame;
    mDisplayName = frame->getName();
    setPicture(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
               frame->getOriginalSize());
}

void Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getOrPlaceholder(frameName));
}

void Scale9Sprite::setTexture(const std::string& file) {
    Texture* texture = TextureCache::getInstance().getOrPlaceholder(file);
    // Dropped so that getSpriteFrame does not go on reporting a frame that is no longer shown.
    mFrame.reset();
    mDisplayName = file;
    const Size size = texture->getContentSize();
    setPicture(texture, Rect({0, 0}, size), false, {}, size);
}

void Scale9Sprite::draw(DrawContext& context, const AffineTransform& transform) {
    const Size content = getContentSize();
    if (!mTexture || content.width <= 0 || content.height <= 0) return;
    const std::uint8_t alpha = combineOpacity(getOpacity(), context.opacityMultiplier);
    if (alpha == 0) return;

    QuadCommand base;
    base.transform = transform;
    base.texture = mTexture;
    base.color = Color4B(getColor(), alpha);
    base.name = mDisplayName;
    // Without a real picture or a usable original size there is nothing to slice, so a single quad
    // fills the content.
    if (mTexture->isPlaceholder() || mOriginalSize.width <= 0 || mOriginalSize.height <= 0) {
        base.rect = Rect({0, 0}, content);
        base.texRect = mRegion;
        context.add(getGlobalZOrder(), std::move(base));
        return;
    }

    Rect caps = mCapInsets;
    // Insets with no size but a non-zero origin are taken as given. Otherwise a 30 by 60 picture
    // gets a 10 by 20 centre at (10, 20).
    if (caps.size.width <= 0 && caps.size.height <= 0 && caps.origin == Vec2()) {
        caps = Rect(mOriginalSize.width / 3, mOriginalSize.height / 3, mOriginalSize.width / 3,
                    mOriginalSize.height / 3);
    }
    // Columns left to right; rows top to bottom (picture space runs down, node space up).
    const Spans cols = slice(mOriginalSize.width, caps.origin.x, caps.size.width, content.width);
    const Spans rows = slice(mOriginalSize.height, caps.origin.y, caps.size.height, content.height);

    // Where the trimmed region lies inside the original picture (picture space, y down).
    const float trimW = mRegion.size.width, trimH = mRegion.size.height;
    const float trimL = (mOriginalSize.width - trimW) / 2 + mOffset.x;
    // The offset points up while this margin is measured from the top, hence the subtraction. With
    // original height 100, trimmed height 60 and offset 10, the bottom margin is 20 + 10 = 30 and
    // the top one 100 - 30 - 60 = 10.
    const float trimT = mOriginalSize.height - ((mOriginalSize.height - trimH) / 2 + mOffset.y) - trimH;
    if (trimW <= 0 || trimH <= 0) return;

    for (int row = 0; row < 3; ++row) {
        const float s0 = rows.src[row], s1 = rows.src[row + 1];
        const float d0 = rows.dst[row], d1 = rows.dst[row + 1];
        // Skipping empty spans also keeps s1 - s0 above zero for the divisions below.
        if (s1 <= s0 || d1 <= d0) continue;
        // The trimmed-away margin has no pixels in the region, so it gets no quad but still takes
        // up its share of the node.
        const float a0 = std::max(s0, trimT), a1 = std::min(s1, trimT + trimH);
        if (a1 <= a0) continue;
        // Node y of the cut, measured down from the top.
        const float top = content.height - (d0 + (a0 - s0) / (s1 - s0) * (d1 - d0));
        const float bottom = content.height - (d0 + (a1 - s0) / (s1 - s0) * (d1 - d0));
        for (int col = 0; col < 3; ++col) {
            const float c0 = cols.src[col], c1 = cols.src[col + 1];
            const float e0 = cols.dst[col], e1 = cols.dst[col + 1];
            if (c1 <= c0 || e1 <= e0) continue;
            const float b0 = std::max(c0, trimL), b1 = std::min(c1, trimL + trimW);
            if (b1 <= b0) continue;
            // Carries the cut over at the same fraction of its span: source 15 in a span 10 to 20
            // that lands on 10 to 90 becomes 10 + 0.5 * 80 = 50.
            const float left = e0 + (b0 - c0) / (c1 - c0) * (e1 - e0);
            const float right = e0 + (b1 - c0) / (c1 - c0) * (e1 - e0);
            QuadCommand quad = base;
            quad.rect = Rect(left, bottom, right - left, top - bottom);
            // The fractions are of the trimmed region, not of the original picture: with trimL 30
            // and trimW 60, a cut at 60 gives 0.5.
            quad.texRect =
                drawclip::subTextureRect(mRegion, mRotated, (b0 - trimL) / trimW, (b1 - trimL) / trimW,
                                         (a0 - trimT) / trimH, (a1 - trimT) / trimH);
            quad.rotated = mRotated;
            context.add(getGlobalZOrder(), std::move(quad));
        }
    }
}

}  // namespace engine
