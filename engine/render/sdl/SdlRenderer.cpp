/*
 * Draws a frame's command list through SDL's 2D renderer, into a window or onto a memory surface.
 * present sets the mapping from design space to pixels, clears, draws the commands in order,
 * evicts old text, then shows or flushes the result. Quads, placeholders and text all end in quad,
 * which fits them to the output and chooses a plain copy or two triangles; triangle lists go
 * straight to geometry. Pictures are cached by texture id until the texture is destroyed, and
 * rendered lines of text until they go unused for a while.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/TtfFontCache.h"

namespace engine {

namespace {

constexpr int kMaxSurfaceSide = 8192;
// A line of text not drawn for this many frames goes at the next sweep, about five seconds at 60
// frames a second.
constexpr long kTextKeepFrames = 300;
// Above this many lines the cache is swept at the end of the current frame, without waiting for
// the regular sweep.
constexpr std::size_t kTextCacheLimit = 2048;

// Multiplying with a source alpha of 0 gives dst + src x dst, which is how Brighten is drawn.
SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Brighten:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

// Product of two channels where 255 stands for 1. Adding 127 rounds to nearest, so 255 leaves the
// other value unchanged and 128 x 128 gives 64.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

Color4B modulate(Color4B a, Color4B b) {
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

// The colour channels stay as they are, since the alpha blend multiplies them by alpha when
// drawing.
Color4B withAlphaScaled(Color4B c, std::uint8_t alpha) {
    return {c.r, c.g, c.b, mul(c.a, alpha)};
}

float axisLength(float x, float y) {
    return std::sqrt(x * x + y * y);
}

std::string shortName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One rendered line with its size in pixels. A null texture records a rendering that failed;
// lastUsed is the frame that last asked for it.
struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    long lastUsed = 0;
};

}  // namespace

// Owns the SDL objects. Each handle stays null until it is created, so the destructor can also
// clean up a half-built renderer when a create function returns early.
struct SdlRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    // Set once this object has started the video subsystem, so an offscreen renderer does not stop
    // it for others.
    bool ownsVideo = false;
    int maxTextureSide = 0;

    // Keyed by Texture::getId(). A null value is an upload that failed.
    std::unordered_map<std::uint64_t, SDL_Texture*> textures;
    std::unordered_map<std::string, TextEntry> texts;
    long frameNumber = 0;

    // Mapping of the frame being drawn.
    float scale = 1;
    // The design-space point that lands on the output's bottom left corner.
    Vec2 origin;
    float outputHeight = 0;
    float outputWidth = 0;

    // Runs when a texture is destroyed, with the Impl as context. An id without an entry was not
    // uploaded here, so there is nothing to free.
    static void onTextureDestroyed(std::uint64_t id, void* context) {
        auto* self = static_cast<Impl*>(context);
        auto it = self->textures.find(id);
        if (it == self->textures.end()) return;
        if (it->second) SDL_DestroyTexture(it->second);
        self->textures.erase(it);
    }

    // The hook keeps this address, so an Impl must not move; it is held by unique_ptr for its
    // whole life.
    Impl() { addTextureDestroyedHook(&Impl::onTextureDestroyed, this); }

    ~Impl() {
        // The hook goes first, so no later texture destruction can call into a dead object.
        // Textures are freed before the renderer because SDL destroys a renderer's textures along
        // with it, and the renderer goes before the surface or window it draws on.
        removeTextureDestroyedHook(&Impl::onTextureDestroyed, this);
        for (auto& entry : textures) {
            if (entry.second) SDL_DestroyTexture(entry.second);
        }
        for (auto& entry : texts) {
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        }
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void readLimits() {
        SDL_RendererInfo info;
        // A reported maximum of 0 states no limit, so kMaxSurfaceSide is used for that side. The
        // smaller of the two sides then bounds both width and height.
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            maxTextureSide =
                std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxSurfaceSide,
                         info.max_texture_height > 0 ? info.max_texture_height : kMaxSurfaceSide);
        } else {
            maxTextureSide = kMaxSurfaceSide;
        }
    }

    // Design space has y up, SDL has y down. With scale 2, origin (0, 100) and an output 1000
    // high, the point (10, 150) lands on (20, 900).
    SDL_FPoint toPixel(Vec2 design) const {
        return {(design.x - origin.x) * scale, outputHeight - (design.y - origin.y) * scale};
    }

    // Copies the pixels to SDL the first time a texture id is drawn and returns that copy from
    // then on. Null means the texture cannot be drawn, and callers skip the command.
    SDL_Texture* upload(Texture* texture) {
        auto it = textures.find(texture->getId());
        if (it != textures.end()) return it->second;
        SDL_Texture* sdlTexture = nullptr;
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        if (w > maxTextureSide || h > maxTextureSide) {
            logOnce(LogLevel::Warning, "texture-too-large:" + texture->getKey(),
                    "texture \"" + texture->getKey() + "\" exceeds the renderer's size limit");
        } else {
            sdlTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            if (sdlTexture) {
                // The last argument is the length of a row in bytes: four per pixel, with no
                // padding between rows.
                SDL_UpdateTexture(sdlTexture, nullptr, texture->getPixels().data(), w * 4);
            } else {
                logOnce(LogLevel::Warning, "texture-upload:" + texture->getKey(),
                        "cannot upload texture \"" + texture->getKey() + "\": " + SDL_GetError());
            }
        }
        // A failed upload is remembered too, so it is not retried every frame.
        textures.emplace(texture->getId(), sdlTexture);
        return sdlTexture;
    }

    // A white rendering of one line, at a pixel size and outline.
    const TextEntry* text(const std::string& fontPath, int pixelSize, int outline, const std::string& line) {
        std::string key = fontPath;
        // The zero bytes keep the parts apart. Without them size 1 with outline 23 and size 12
        // with outline 3 would both read "123" and share an entry.
        key.append(1, '\0').append(std::to_string(pixelSize)).append(1, '\0').append(std::to_string(outline));
        key.append(1, '\0').append(line);
        auto it = texts.find(key);
        if (it == texts.end()) {
            TextEntry entry;
            // Held from open until the surface is rendered, so closeAll on another thread cannot
            // close the face in between. open takes the same mutex again, which works because it
            // is recursive.
            std::lock_guard lock(TtfFontCache::getInstance().mutex());
            if (TTF_Font* font = TtfFontCache::getInstance().open(fontPath, pixelSize, outline)) {
                // White takes on the tint given at draw time, so one texture serves the same line
                // in every colour and the colour stays out of the key.
                if (SDL_Surface* s =
                        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                    if (s->w <= maxTextureSide && s->h <= maxTextureSide) {
                        entry.texture = SDL_CreateTextureFromSurface(renderer, s);
                        entry.width = s->w;
                        entry.height = s->h;
                        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                    }
                    SDL_FreeSurface(s);
                }
            }
            // An entry without a texture is stored too, so a line that cannot be rendered is not
            // tried again while it stays in use.
            it = texts.emplace(std::move(key), entry).first;
        }
        it->second.lastUsed = frameNumber;
        // Adding to an unordered_map does not move its elements, so this pointer survives further
        // calls. drawText relies on that when it holds the fill while it asks for the outline.
        return it->second.texture ? &it->second : nullptr;
    }

    // Changes the vertices in place, so callers pass arrays they no longer need. With null indices
    // the vertices are taken in threes, in order.
    void geometry(SDL_Texture* texture, SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                  BlendMode blend) {
        if (blend == BlendMode::Brighten) {
            for (int i = 0; i < count; ++i)
                vertices[i].color.a = 0;
        }
        if (texture) {
            // The software renderer's triangle fill can read a texel past the edge of a large texture
            // for coordinates at the very edge: keep them half a texel inside.
            int w = 0, h = 0;
            if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w > 0 && h > 0) {
                // A texture 100 texels wide gives du 0.005 and coordinates from 0.005 to 0.995. At
                // one texel wide both limits meet at 0.5.
                const float du = 0.5f / static_cast<float>(w), dv = 0.5f / static_cast<float>(h);
                for (int i = 0; i < count; ++i) {
                    vertices[i].tex_coord.x = std::clamp(vertices[i].tex_coord.x, du, 1 - du);
                    vertices[i].tex_coord.y = std::clamp(vertices[i].tex_coord.y, dv, 1 - dv);
                }
            }
            SDL_SetTextureBlendMode(texture, toSdl(blend));
        } else {
            // Without a texture SDL takes the blend mode from the renderer's draw state, so it is
            // set there.
            SDL_SetRenderDrawBlendMode(renderer, toSdl(blend));
        }
        SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
    }

    // A quad of local space with per-corner texture coordinates (tl, tr, bl, br).
    void quad(const AffineTransform& t, const Rect& r, SDL_Texture* texture, const SDL_FPoint uv[4],
              Color4B color, BlendMode blend) {
        // Local space has y up, so the top corners use maxY.
        const Vec2 corners[4] = {
            {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}, {r.minX(), r.minY()}, {r.maxX(), r.minY()}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = toPixel(t.apply(corners[i]));
            v[i].color = toSdl(color);
            v[i].tex_coord = uv ? uv[i] : SDL_FPoint{0, 0};
        }
        // Comes before the choice of drawing path, so the copy and the triangles both get the cut
        // corners. False means there is nothing to draw.
        if (!fitToOutput(v)) return;
        if (texture && copyUpright(texture, v, color, blend)) return;
        // Two triangles, tl-tr-bl and bl-tr-br, which share the diagonal from tr to bl.
        static const int indices[6] = {0, 1, 2, 2, 1, 3};
        geometry(texture, v, 4, indices, 6, blend);
    }

    // An upright, unturned textured quad (tl, tr, bl, br) as a plain copy: the software renderer's
    // triangle fill can read past a large texture, its copy cannot. False for any other quad.
    bool copyUpright(SDL_Texture* texture, const SDL_Vertex v[4], Color4B color, BlendMode blend) {
        // Brighten depends on a source alpha of 0, which geometry writes into the vertices; a copy
        // would use the colour's alpha.
        if (blend == BlendMode::Brighten) return false;
        // Compared exactly, because a copy cannot show even a slight turn or skew; such quads go
        // on to the triangles.
        const bool upright = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                             v[0].position.x == v[2].position.x && v[1].position.x == v[3].position.x;
        const bool plainUV = v[0].tex_coord.y == v[1].tex_coord.y && v[0].tex_coord.x == v[2].tex_coord.x &&
                             v[2].tex_coord.y == v[3].tex_coord.y && v[1].tex_coord.x == v[3].tex_coord.x;
        if (!upright || !plainUV) return false;
        int w = 0, h = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return false;
        float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[2].position.y;
        float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, t0 = v[0].tex_coord.y, t1 = v[2].tex_coord.y;
        int flip = SDL_FLIP_NONE;
        // Mirrored on screen or in the texture: copy the upright rectangles and flip.
        if ((x1 < x0) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
        if ((y1 < y0) != (t1 < t0)) flip |= SDL_FLIP_VERTICAL;
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        if (u1 < u0) std::swap(u0, u1);
        if (t1 < t0) std::swap(t0, t1);
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // The source is in whole texels: u from 0.25 to 0.75 on a width of 200 starts at 50 and
        // spans 100. A sliver that rounds to 0 still takes one texel, so the source is not empty.
        const SDL_Rect src{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(t0 * h)),
                           std::max(1, static_cast<int>(std::lround((u1 - u0) * w))),
                           std::max(1, static_cast<int>(std::lround((t1 - t0) * h)))};
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_SetTextureBlendMode(texture, toSdl(blend));
        SDL_RenderCopyExF(renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        // The tint is state of the cached texture, so it is set back to neutral and does not
        // outlive this draw.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return true;
    }

    // The software renderer mishandles geometry reaching far past its surface (it shears the texture,
    // and can read out of bounds): an upright quad (tl, tr, bl, br) is cut to the output with its texture
    // coordinates; any other quad is dropped when it misses the output or lies far outside it.
    bool fitToOutput(SDL_Vertex v[4]) const {
        float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
        for (int i = 0; i < 4; ++i) {
            const SDL_FPoint p = v[i].position;
            // A NaN would slip through the comparisons below, and infinities would spoil the
            // interpolation.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // A quad that merely touches an edge covers no pixel, hence the inclusive comparisons.
        if (maxX <= 0 || maxY <= 0 || minX >= outputWidth || minY >= outputHeight) return false;
        const bool upright = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                             v[0].position.x == v[2].position.x && v[1].position.x == v[3].position.x;
        // A turned picture's texture runs across the quad; such quads, and skewed ones, are not cut.
        const bool plainUV = v[0].tex_coord.y == v[1].tex_coord.y && v[0].tex_coord.x == v[2].tex_coord.x;
        if (!upright || !plainUV) {
            // The whole quad must stay within this margin: one that reaches 8192 pixels or more
            // past any side is dropped, even if it also crosses the output.
            constexpr float kFar = 8192;
            return minX > -kFar && minY > -kFar && maxX < outputWidth + kFar && maxY < outputHeight + kFar;
        }
        const auto cut = [](SDL_Vertex& a, SDL_Vertex& b, float SDL_FPoint::*axis, float SDL_FPoint::*uvAxis,
                            float lo, float hi) {
            // a and b are the two ends of the quad along one axis, with their texture coordinates.
            const float pa = a.position.*axis, pb = b.position.*axis;
            const float ta = a.tex_coord.*uvAxis, tb = b.tex_coord.*uvAxis;
            const float span = pb - pa;
            // With both ends at one place the interpolation below would divide by zero.
            if (span == 0) return;
            // Texture coordinate at position p. A quad from -50 to 150 with coordinates 0 to 1,
            // cut to an output of 100, becomes 0 to 100 with 0.25 to 0.75, so the visible part
            // keeps its place and scale.
            const auto at = [&](float p) { return ta + (tb - ta) * (p - pa) / span; };
            // Each end is clamped on its own, so a mirrored quad, whose first end is the larger,
            // keeps its direction.
            const float first = std::clamp(pa, std::min(lo, hi), std::max(lo, hi));
            const float last = std::clamp(pb, std::min(lo, hi), std::max(lo, hi));
            a.tex_coord.*uvAxis = at(first), b.tex_coord.*uvAxis = at(last);
            a.position.*axis = first, b.position.*axis = last;
        };
        // Columns: tl and bl share x, tr and br share x; rows: tl and tr share y, bl and br share y.
        SDL_Vertex left = v[0], right = v[1];
        cut(left, right, &SDL_FPoint::x, &SDL_FPoint::x, 0, outputWidth);
        SDL_Vertex top = v[0], bottom = v[2];
        cut(top, bottom, &SDL_FPoint::y, &SDL_FPoint::y, 0, outputHeight);
        // Each corner takes x and u from its column and y and v from its row, which joins the two
        // separate cuts. This works because the quad is upright.
        const auto apply = [&](SDL_Vertex& corner, const SDL_Vertex& column, const SDL_Vertex& row) {
            corner.position.x = column.position.x, corner.tex_coord.x = column.tex_coord.x;
            corner.position.y = row.position.y, corner.tex_coord.y = row.tex_coord.y;
        };
        SDL_Vertex tl = v[0], tr = v[1], bl = v[2], br = v[3];
        apply(tl, left, top), apply(tr, right, top), apply(bl, left, bottom), apply(br, right, bottom);
        v[0] = tl, v[1] = tr, v[2] = bl, v[3] = br;
        return true;
    }

    void texturedQuad(const AffineTransform& t, const Rect& r, SDL_Texture* texture, Color4B color,
                      BlendMode blend) {
        // Texture rows count downwards, so the picture's top left is (0, 0).
        static const SDL_FPoint whole[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        quad(t, r, texture, whole, color, blend);
    }

    void drawQuad(const QuadCommand& cmd) {
        Texture* texture = cmd.texture.get();
        if (!texture) {
            quad(cmd.transform, cmd.rect, nullptr, nullptr, cmd.color, cmd.blend);
            return;
        }
        // A texture with no pixels has nothing to upload, so it is drawn as a placeholder as well.
        // The command's name labels the box, or the texture's key when the command has none.
        if (texture->isPlaceholder() || texture->getPixels().empty()) {
            drawPlaceholder(cmd.transform, cmd.rect, *texture, cmd.color,
                            cmd.name.empty() ? texture->getKey() : cmd.name);
            return;
        }
        SDL_Texture* sdlTexture = upload(texture);
        if (!sdlTexture) return;
        // Set on each draw rather than at upload, so a changed anti-alias setting takes effect on
        // a texture that is already cached.
        SDL_SetTextureScaleMode(sdlTexture,
                                texture->isAntiAliasEnabled() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        const float W = static_cast<float>(texture->getPixelsWide());
        const float H = static_cast<float>(texture->getPixelsHigh());
        Rect r = cmd.texRect;
        // A region without area means the whole picture. Regions are in texels measured from the
        // top left, so minY is the top here, unlike in local space.
        if (r.size.width <= 0 || r.size.height <= 0) r = Rect(0, 0, W, H);
        // Corners of the upright picture: tl, tr, bl, br.
        SDL_FPoint uv[4];
        if (!cmd.rotated) {
            const float l = r.minX() / W, rt = r.maxX() / W, tp = r.minY() / H, b = r.maxY() / H;
            uv[0] = {l, tp}, uv[1] = {rt, tp}, uv[2] = {l, b}, uv[3] = {rt, b};
        } else {
            // Stored turned clockwise: the picture's top edge lies along the region's right edge.
            const float l = r.origin.x / W, rt = (r.origin.x + r.size.height) / W;
            // texRect keeps the upright picture's size: one of 30 by 20 at (100, 40) fills x from
            // 100 to 120 and y from 40 to 70 in the texture, so width and height trade places.
            const float tp = r.origin.y / H, b = (r.origin.y + r.size.width) / H;
            uv[0] = {rt, tp}, uv[1] = {rt, b}, uv[2] = {l, tp}, uv[3] = {l, b};
        }
        // Done after the turn is resolved, so the flips mirror the picture as seen and not as
        // stored.
        if (cmd.flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
        if (cmd.flipY) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
        quad(cmd.transform, cmd.rect, sdlTexture, uv, cmd.color, cmd.blend);
    }

    // A box in the placeholder's colour with a darker 2-pixel border and its name on it.
    void drawPlaceholder(const AffineTransform& t, const Rect& rect, const Texture& texture, Color4B tint,
                         const std::string& name) {
        const Color4B fill = modulate(texture.getPlaceholderColor(), tint);
        const Color4B border{static_cast<std::uint8_t>(fill.r * 3 / 5),
                             static_cast<std::uint8_t>(fill.g * 3 / 5),
                             static_cast<std::uint8_t>(fill.b * 3 / 5), fill.a};
        // Pixels per local unit along each axis, from the length of the transformed axis. The
        // lower bound keeps the divisions below finite when the node is scaled to nothing.
        const float sx = std::max(axisLength(t.a, t.b) * scale, 1e-6f);
        const float sy = std::max(axisLength(t.c, t.d) * scale, 1e-6f);
        // Two pixels in local units: at 4 pixels per unit the border is 0.5 units thick, so it
        // looks the same at any scale.
        const float bx = 2 / sx, by = 2 / sy;
        // The border is drawn as the full box and the fill then covers all but its rim. A box too
        // small for an inside keeps just the border colour.
        quad(t, rect, nullptr, nullptr, border, BlendMode::Alpha);
        const Rect inner(rect.minX() + bx, rect.minY() + by, rect.size.width - 2 * bx,
                         rect.size.height - 2 * by);
        if (inner.size.width <= 0 || inner.size.height <= 0) return;
        quad(t, inner, nullptr, nullptr, fill, BlendMode::Alpha);

        // The label is 40% of the box's height, at most 14 pixels: a box 30 pixels high gets 12.
        // One of 10 would get 4, which is under 6, so it has no label.
        const float boxPixelsHigh = rect.size.height * sy;
        const int px =
            std::clamp(static_cast<int>(std::lround(std::min(14.0f, boxPixelsHigh * 0.4f))), 0, 14);
        if (px < 6 || name.empty()) return;
        const std::string label = shortName(name);
        const TextEntry* entry = text(FontService::getInstance().resolveFontPath(""), px, 0, label);
        if (!entry) return;
        // The entry is measured in pixels, so it is divided back to local units; the transform
        // scales it up again.
        float w = static_cast<float>(entry->width) / sx, h = static_cast<float>(entry->height) / sy;
        // Shrinks a label that is too wide and does not enlarge a short one. One factor for both
        // sides keeps the letters in proportion.
        const float fit = std::min(1.0f, inner.size.width * 0.95f / w);
        w *= fit, h *= fit;
        const Rect where(inner.midX() - w / 2, inner.midY() - h / 2, w, h);
        // The weights add up to 1000, so the result stays within 0 to 255. Above 150 the ink is
        // black, otherwise white.
        const int luminance = (fill.r * 299 + fill.g * 587 + fill.b * 114) / 1000;
        const Color4B ink = luminance > 150 ? Color4B(0, 0, 0, fill.a) : Color4B(255, 255, 255, fill.a);
        texturedQuad(t, where, entry->texture, ink, BlendMode::Alpha);
    }

    void drawText(const TextCommand& cmd) {
        // Outline and shadow alphas are scaled by the text's alpha, so at 0 there is nothing to
        // see of them either.
        if (cmd.layout.lines.empty() || cmd.color.a == 0) return;
        const AffineTransform& t = cmd.transform;
        // Root of the area factor, one scale for both axes: a node stretched 2 by 8 has
        // determinant 16 and gets 4.
        const float nodeScale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
        // Rasterise near the on-screen size, in quarter steps so the cache stays small.
        float raster = std::clamp(std::round(scale * nodeScale * 4) / 4, 0.25f, 4.0f);
        const float fontSize = std::isfinite(cmd.fontSize) && cmd.fontSize > 0 ? cmd.fontSize : 1;
        const int px =
            std::clamp(static_cast<int>(std::lround(fontSize * raster)), 1, TtfFontCache::kMaxPixelSize);
        // Taken again from the whole pixel size, so the measured sizes divide back exactly. Font
        // size 15 at 1.25 asks for 18.75, becomes 19 pixels, and raster turns into 19 / 15.
        raster = static_cast<float>(px) / fontSize;
        // A thin outline on small text still gets one pixel instead of rounding away.
        const int outline =
            cmd.outlineSize > 0 ? std::max(1, static_cast<int>(std::lround(cmd.outlineSize * raster))) : 0;
        const std::string path = FontService::getInstance().resolveFontPath(cmd.fontFile);
        const Color4B outlineColor = withAlphaScaled(cmd.outlineColor, cmd.color.a);
        const Color4B shadowColor = withAlphaScaled(cmd.shadowColor, cmd.color.a);
        const float top = cmd.layout.size.height;
        for (std::size_t i = 0; i < cmd.layout.lines.size(); ++i) {
            const TextLine& line = cmd.layout.lines[i];
            // An empty line draws nothing but keeps its row, because the position below comes from
            // the index.
            if (line.text.empty()) continue;
            // Lines are stacked downwards from the layout's top, with y up.
            const float lineTop = top - static_cast<float>(i) * cmd.layout.lineHeight;
            const TextEntry* fill = text(path, px, 0, line.text);
            if (!fill) continue;
            const float fw = static_cast<float>(fill->width) / raster,
                        fh = static_cast<float>(fill->height) / raster;
            // Hangs from the line's top, since a rect's origin is its lower left corner.
            const Rect fillRect(line.x, lineTop - fh, fw, fh);
            const TextEntry* edge = outline > 0 ? text(path, px, outline, line.text) : nullptr;
            Rect edgeRect;
            if (edge) {
                const float o = static_cast<float>(outline) / raster;
                const float ew = static_cast<float>(edge->width) / raster,
                            eh = static_cast<float>(edge->height) / raster;
                // The outlined rendering has a margin on each side, so it starts that much further
                // left and higher and its letters line up with the fill. An outline of 2 pixels at
                // raster 2 shifts it by 1 unit.
                edgeRect = Rect(line.x - o, lineTop + o - eh, ew, eh);
            }
            // Shadow, outline and fill are drawn in this order so that each covers the one before
            // it.
            if (cmd.shadow && shadowColor.a > 0) {
                // The shadow takes the outlined shape when there is one, so it matches the full
                // silhouette.
                const TextEntry* body = edge ? edge : fill;
                Rect r = edge ? edgeRect : fillRect;
                r.origin += cmd.shadowOffset;
                texturedQuad(t, r, body->texture, shadowColor, BlendMode::Alpha);
            }
            if (edge && outlineColor.a > 0)
                texturedQuad(t, edgeRect, edge->texture, outlineColor, BlendMode::Alpha);
            texturedQuad(t, fillRect, fill->texture, cmd.color, BlendMode::Alpha);
        }
    }

    void drawTriangles(const TrianglesCommand& cmd) {
        // Whole triangles only: 8 vertices give 6, and the remaining 2 are ignored.
        const std::size_t count = cmd.vertices.size() / 3 * 3;
        if (count == 0) return;
        Texture* texture = cmd.texture.get();
        SDL_Texture* sdlTexture = nullptr;
        Color4B placeholderTint{255, 255, 255, 255};
        if (texture && (texture->isPlaceholder() || texture->getPixels().empty())) {
            // A placeholder has no picture to map, so its colour tints the vertices and the
            // triangles are drawn untextured.
            placeholderTint = texture->getPlaceholderColor();
        } else if (texture) {
            sdlTexture = upload(texture);
            if (!sdlTexture) return;
            SDL_SetTextureScaleMode(
                sdlTexture, texture->isAntiAliasEnabled() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        // With fewer coordinates than vertices the whole list is drawn in plain colours, so the
        // array is not read past its end.
        const bool textured = sdlTexture && cmd.texCoords.size() >= count;
        std::vector<SDL_Vertex> vertices(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Vertices beyond the colour list get white, which leaves the tint unchanged.
            const Color4B c = i < cmd.colors.size() ? cmd.colors[i] : Color4B(255, 255, 255, 255);
            vertices[i].position = toPixel(cmd.transform.apply(cmd.vertices[i]));
            vertices[i].color = toSdl(modulate(c, placeholderTint));
            vertices[i].tex_coord =
                textured ? SDL_FPoint{cmd.texCoords[i].x, cmd.texCoords[i].y} : SDL_FPoint{0, 0};
        }
        geometry(textured ? sdlTexture : nullptr, vertices.data(), static_cast<int>(count), nullptr, 0,
                 cmd.blend);
    }

    void evictTexts() {
        // Looks through the cache on every sixtieth frame, or at once when it is over the limit.
        if (frameNumber % 60 != 0 && texts.size() <= kTextCacheLimit) return;
        // Over the limit, just the lines used in this frame stay. Otherwise at frame 900 those
        // last used at frame 600 or later stay.
        const long keepFrom = texts.size() > kTextCacheLimit ? frameNumber : frameNumber - kTextKeepFrames;
        for (auto it = texts.begin(); it != texts.end();) {
            if (it->second.lastUsed < keepFrom) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int pixelWidth,
                                                       int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxSurfaceSide ||
        pixelHeight > kMaxSurfaceSide) {
        log(LogLevel::Error, "window size out of range");
        return nullptr;
    }
    // From here on an early return destroys impl, which releases whatever has been created so far.
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log(LogLevel::Error, std::string("SDL video cannot start: ") + SDL_GetError());
        return nullptr;
    }
    // Set straight after the start, so a failure further down also stops the subsystem again.
    impl->ownsVideo = true;
    // SDL reads this hint when a texture is created, and "1" means linear filtering. Text textures
    // depend on it, as they get no scale mode of their own.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth,
                         pixelHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        log(LogLevel::Error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to drawing in software where no accelerated renderer can be created.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        log(LogLevel::Error, std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    // Needs the renderer and must come before the first draw: maxTextureSide starts at 0, which
    // would reject every picture.
    impl->readLimits();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxSurfaceSide ||
        pixelHeight > kMaxSurfaceSide) {
        log(LogLevel::Error, "offscreen size out of range");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // A software renderer on a surface needs no video subsystem, so this works with no display at all.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        log(LogLevel::Error, std::string("cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        log(LogLevel::Error, std::string("cannot create a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    impl->readLimits();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// Defined here because deleting the Impl needs its full definition.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::present(const DrawList& list, const FrameInfo& frame) {
    Impl& d = *mImpl;
    // Counted before drawing, so text used in this frame carries the number that evictTexts
    // compares with.
    ++d.frameNumber;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(d.renderer, &outW, &outH);
    const float visibleHeight = frame.visibleSize.height > 0  ? frame.visibleSize.height
                                : frame.designSize.height > 0 ? frame.designSize.height
                                                              : 1280.0f;
    // Height alone sets the scale for both axes, so nothing is stretched and a wider output shows
    // more to the side. An output 720 high showing 1280 units gives 0.5625.
    d.scale = static_cast<float>(outH) / visibleHeight;
    d.origin = frame.visibleOrigin;
    d.outputHeight = static_cast<float>(outH);
    d.outputWidth = static_cast<float>(outW);

    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.renderer, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b,
                           frame.clearColor.a);
    SDL_RenderClear(d.renderer);
    for (const DrawCommand& command : list.commands) {
        if (const auto* q = std::get_if<QuadCommand>(&command)) {
            d.drawQuad(*q);
        } else if (const auto* t = std::get_if<TextCommand>(&command)) {
            d.drawText(*t);
        } else if (const auto* tri = std::get_if<TrianglesCommand>(&command)) {
            d.drawTriangles(*tri);
        }
    }
    // Runs after the last command, when no draw still holds a pointer to a cached line.
    d.evictTexts();
    if (d.window) {
        SDL_RenderPresent(d.renderer);
    } else {
        // There is nothing to show offscreen, but SDL may still have draws queued; the flush puts
        // them on the surface.
        SDL_RenderFlush(d.renderer);
    }
}

bool SdlRenderer::isOffscreen() const {
    return mImpl->window == nullptr;
}

int SdlRenderer::getPixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mImpl->renderer, &w, &h);
    return w;
}

int SdlRenderer::getPixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mImpl->renderer, &w, &h);
    return h;
}

// Rows from top to bottom, four bytes per pixel in the order r, g, b, a. Empty when the output has
// no size.
std::vector<std::uint8_t> SdlRenderer::readPixels() const {
    const int w = getPixelWidth(), h = getPixelHeight();
    // Widened before multiplying, so a large output does not overflow int.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    if (out.empty()) return out;
    SDL_RenderFlush(mImpl->renderer);
    if (SDL_Surface* s = mImpl->surface) {
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            // Copied row by row because the surface's pitch can be longer than the w * 4 bytes of
            // pixels in it.
            std::memcpy(out.data() + static_cast<std::size_t>(y) * w * 4,
                        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                        static_cast<std::size_t>(w) * 4);
        }
        SDL_UnlockSurface(s);
    } else if (SDL_RenderReadPixels(mImpl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) !=
               0) {
        log(LogLevel::Warning, std::string("cannot read the window's pixels: ") + SDL_GetError());
    }
    return out;
}

Color4B SdlRenderer::pixelAt(int x, int y) const {
    // Counts from the top left corner. A point outside the output gives transparent black instead
    // of reading beyond the surface.
    if (x < 0 || y < 0 || x >= getPixelWidth() || y >= getPixelHeight()) return {0, 0, 0, 0};
    std::uint8_t p[4] = {0, 0, 0, 0};
    SDL_RenderFlush(mImpl->renderer);
    if (SDL_Surface* s = mImpl->surface) {
        SDL_LockSurface(s);
        std::memcpy(
            p, static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch + x * 4,
            4);
        SDL_UnlockSurface(s);
    } else {
        // A window has no surface to read from, so a single pixel is requested from the renderer.
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(mImpl->renderer, &one, SDL_PIXELFORMAT_RGBA32, p, 4);
    }
    return {p[0], p[1], p[2], p[3]};
}

bool SdlRenderer::saveScreenshot(const std::string& path) const {
    const std::vector<std::uint8_t> pixels = readPixels();
    if (pixels.empty()) return false;
    return Image::savePng(path, getPixelWidth(), getPixelHeight(), pixels.data());
}

// Includes uploads that failed, since those keep an entry too.
std::size_t SdlRenderer::uploadedTextureCount() const {
    return mImpl->textures.size();
}

// Counts lines that could not be rendered as well.
std::size_t SdlRenderer::cachedTextCount() const {
    return mImpl->texts.size();
}

}  // namespace engine
