/*
 * Turns an HTML page into a flat list of text runs, boxes and pictures by acting as the drawing
 * surface of litehtml. load() parses the page with Impl as the container, whose callbacks gather
 * fonts, picture addresses and the base address. layout() then renders at a width and draws, and
 * the draw callbacks append items in paint order instead of touching pixels. lines() reads the
 * text back from those items, while links() and linkAt() ask the document itself, so all three
 * need a layout() first to give useful answers.
 */
#include "engine/ui/HtmlLayout.h"

#include <litehtml/litehtml.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Faces for page text; the default face stands in when one is missing.
const char* const kRegularFont = "web/regular";
const char* const kBoldFont = "web/bold";
const char* const kRegularPath = "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf";
const char* const kBoldPath = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf";

// The look of plain HTML elements, before the page's own styles.
const char* const kBaseStyle = R"CSS(
html, address, blockquote, body, center, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, pre, header, footer, section, article, nav,
main, aside, figure, figcaption, hr { display: block; }
head, style, script, title, meta, link, base, noscript, template, iframe, object, embed { display: none; }
html { background-color: #ffffff; color: #000000; }
body { margin: 8px; line-height: 1.3; }
p, dl, blockquote, figure, ul, ol { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.1em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
center { text-align: center; }
a[href] { color: #0645ad; text-decoration: underline; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
dd { margin-left: 40px; }
blockquote { margin-left: 40px; margin-right: 40px; }
pre { white-space: pre; }
hr { border: 1px solid #888888; margin: 0.5em 0; }
img { display: inline-block; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
br { display: block; }
)CSS";

bool readable(const char* path) {
    return ::access(path, R_OK) == 0;
}

Color4B toColor(const litehtml::web_color& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

Rect toRect(const litehtml::position& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
            static_cast<float>(p.height)};
}

// A font litehtml asked for. The ascent and line height are kept unrounded from a probe at
// creation, because draw_text() builds its one-line layouts from them.
struct Font {
    std::string file;
    float size = 0;
    bool bold = false;
    unsigned decoration = 0;
    float ascent = 0;
    float lineHeight = 0;
    // Widths of runs: litehtml asks for each word several times, and a page repeats its words.
    std::unordered_map<std::string, float> widths;
};

// A run as the renderers take it: valid UTF-8 without control characters.
std::string printable(const char* text) {
    std::string out = utf8::sanitize(text);
    // Control bytes are dropped, not replaced, so a tab inside a run vanishes. The cast matters:
    // where char is signed, bytes of multi-byte characters are negative and would pass the test
    // below 0x20, losing all text outside ASCII.
    std::erase_if(out, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    return out;
}

// Limit per font. On reaching it the whole cache is emptied and fills again, which bounds memory
// without tracking which words are old.
constexpr std::size_t kMaxCachedWidths = 20000;

}  // namespace

// The document keeps plain pointers to this object and to its context, so Impl must stay at one
// address and outlive the document. Holding it by unique_ptr in a class that can't be copied gives
// that.
struct HtmlLayout::Impl final : litehtml::document_container {
    litehtml::context context;
    litehtml::document::ptr document;
    std::vector<Font> fonts;
    std::vector<HtmlItem> items;
    std::string clicked;
    std::function<Size(const std::string&)> imageSize;
    std::vector<std::string> imageSources;
    std::string pageBase;
    Color4B background{255, 255, 255, 255};
    int width = 0;
    float height = 0;

    Impl() {
        context.load_master_stylesheet(kBaseStyle);
        // A static local, so the fonts are mapped once per process however many layouts are made.
        // A file that can't be read leaves its name unmapped.
        static const bool mapped = [] {
            auto& service = FontService::getInstance();
            if (readable(kRegularPath)) service.mapFont(kRegularFont, kRegularPath);
            if (readable(kBoldPath)) service.mapFont(kBoldFont, kBoldPath);
            return true;
        }();
        (void)mapped;
    }

    // Handles are indexes plus one, which leaves 0 to mean no font: handle 1 is fonts[0]. Null
    // comes back for anything out of range. The pointer holds until the next create_font(), which
    // may move the vector's storage.
    Font* font(litehtml::uint_ptr handle) {
        return handle >= 1 && handle <= fonts.size() ? &fonts[handle - 1] : nullptr;
    }

    // --- litehtml::document_container ---
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        Font f;
        // There are two faces, so weights collapse to regular below 600 and bold from there up.
        // The requested family and the italic style are not used.
        f.bold = weight >= 600;
        f.file = f.bold ? kBoldFont : kRegularFont;
        f.size = static_cast<float>(std::clamp(size, 1, 512));
        f.decoration = decoration;
        auto& service = FontService::getInstance();
        const TextLayout probe = service.layout("Ag", f.file, f.size);
        f.ascent = probe.ascent;
        f.lineHeight = probe.lineHeight;
        if (fm) {
            // litehtml works in whole pixels. The descent is taken from the rounded values so that
            // the parts still add up: a line height of 19.4 and an ascent of 15.6 give height 19,
            // ascent 16 and descent 3.
            fm->height = static_cast<int>(std::lround(f.lineHeight));
            fm->ascent = static_cast<int>(std::lround(f.ascent));
            fm->descent = std::max(0, fm->height - fm->ascent);
            fm->x_height = fm->ascent / 2;
            fm->draw_spaces = true;  // spaces become runs, so the page's text reads back with them
        }
        fonts.push_back(std::move(f));
        // The size after the push is the new font's index plus one, the form font() expects.
        return fonts.size();
    }
    // Nothing is erased here, since removing one entry would shift the fonts behind later handles.
    // clear() drops them all together.
    void delete_font(litehtml::uint_ptr) override {}
    static float measure(Font& f, const std::string& text) {
        if (auto it = f.widths.find(text); it != f.widths.end()) return it->second;
        // Emptying comes before the insertion, so the new width is kept and the map doesn't grow
        // past the limit.
        if (f.widths.size() >= kMaxCachedWidths) f.widths.clear();
        const float width = FontService::getInstance().measureWidth(text, f.file, f.size);
        f.widths.emplace(text, width);
        return width;
    }
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle) override {
        Font* f = font(handle);
        if (!f || !text) return 0;
        // The layout gets the rounded width while draw_text() keeps the exact one. A word 23.6
        // wide takes 24 pixels in the line, so the next run starts 0.4 after its painted end;
        // lines() allows for such gaps.
        return static_cast<int>(std::lround(measure(*f, printable(text))));
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr handle,
                   litehtml::web_color color, const litehtml::position& pos) override {
        Font* f = font(handle);
        if (!f || !text) return;
        HtmlItem item;
        item.kind = HtmlItem::Kind::Text;
        item.text = printable(text);
        item.color = toColor(color);
        item.fontFile = f->file;
        item.fontSize = f->size;
        item.bold = f->bold;
        // One line, as FontService would lay it out, without asking it again.
        const float runWidth = measure(*f, item.text);
        item.layout.lines.push_back({item.text, 0, runWidth});
        item.layout.size = {runWidth, f->lineHeight};
        item.layout.lineHeight = f->lineHeight;
        item.layout.ascent = f->ascent;
        item.box = {static_cast<float>(pos.x), static_cast<float>(pos.y), runWidth, f->lineHeight};
        items.push_back(std::move(item));
        // Decorations become boxes one pixel high, added after the text so they paint over it.
        // With the run at y 100 and an ascent of 14, an underline lies at 116 and a strike at
        // 109.1.
        if (f->decoration & litehtml::font_decoration_underline)
            addBox({static_cast<float>(pos.x), pos.y + f->ascent + 2, runWidth, 1}, toColor(color));
        if (f->decoration & litehtml::font_decoration_linethrough)
            addBox({static_cast<float>(pos.x), pos.y + f->ascent * 0.65f, runWidth, 1}, toColor(color));
    }
    // Multiplying first keeps the integer division exact for longer: 12 points give 1152 / 72 = 16
    // pixels and 10 give 13, whereas 96 / 72 alone would be 1.
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return kDefaultFontSize; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        const Color4B color = toColor(marker.color);
        if (marker.marker_type == litehtml::list_style_type_none) return;
        // Numbered markers arrive as text; the rest are drawn as small squares.
        addBox(toRect(marker.pos), color);
    }
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override {
        if (!src || !*src) return;
        // Repeats are skipped by a linear search, which keeps the order in which the addresses
        // were first met.
        if (std::find(imageSources.begin(), imageSources.end(), src) == imageSources.end())
            imageSources.emplace_back(src);
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override {
        // Without a provider or an address the size is zero. The question comes during layout(),
        // so a size that becomes known later takes effect at the next layout().
        const Size size = src && imageSize ? imageSize(src) : Size();
        sz.width = static_cast<int>(std::lround(size.width));
        sz.height = static_cast<int>(std::lround(size.height));
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        // The root's colour is kept aside, not added as a box, because it has to cover the whole
        // view and not just the page's own rectangle. It is stored even when transparent.
        if (bg.is_root) {
            background = toColor(bg.color);
        } else if (bg.color.alpha > 0) {
            addBox(toRect(bg.clip_box), toColor(bg.color));
        }
        // litehtml paints an img element through this call too, so pictures and background images
        // both arrive here. The item carries the address as text and a light grey for when there
        // is no picture to show. It follows the colour box, so it paints above it.
        if (!bg.image.empty()) {
            HtmlItem item;
            item.kind = HtmlItem::Kind::Image;
            item.box = toRect(bg.clip_box);
            item.color = {204, 204, 204, 255};
            item.text = bg.image;
            items.push_back(std::move(item));
        }
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p,
                      bool) override {
        auto side = [&](const litehtml::border& border, Rect r) {
            // The comparison relies on the enum's order, where none and hidden come first. Each
            // later style, dotted and double included, is painted as a solid strip.
            if (border.width > 0 && border.style > litehtml::border_style_hidden)
                addBox(r, toColor(border.color));
        };
        const float x = p.x, y = p.y, w = p.width, h = p.height;
        // The strips lie inside the border box. For a box at x 10, 100 wide, with a right border
        // of 3, the right strip starts at 10 + 100 - 3 = 107.
        side(b.top, {x, y, w, static_cast<float>(b.top.width)});
        side(b.bottom, {x, y + h - b.bottom.width, w, static_cast<float>(b.bottom.width)});
        side(b.left, {x, y, static_cast<float>(b.left.width), h});
        side(b.right, {x + w - b.right.width, y, static_cast<float>(b.right.width), h});
    }
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base) override { pageBase = base ? base : ""; }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
        clicked = url ? url : "";
    }
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        // The casts to unsigned char are required, as toupper and tolower are undefined for
        // negative values other than EOF. Other transforms, such as capitalize, leave the text as
        // it is.
        if (tt == litehtml::text_transform_uppercase)
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (tt == litehtml::text_transform_lowercase)
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override {
        // Emptying the text leaves litehtml a sheet with no rules to parse, and nothing is
        // fetched.
        text.clear();
    }
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override {
        // The height is that of the last layout, at least 1. clear() resets it to 0 but keeps the
        // width, so a page being parsed sees the previous width and a height of 1.
        client = litehtml::position(0, 0, width, std::max(1, static_cast<int>(height)));
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to build its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        // The device is reported as large as the page area, so media queries on either give the
        // same answer. The resolution of 96 agrees with pt_to_px().
        media.width = media.device_width = width;
        media.height = media.device_height = std::max(1, static_cast<int>(height));
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "ja";
        culture = "JP";
    }

    // Empty and fully transparent boxes are dropped here, so callers needn't check sizes or alpha
    // first.
    void addBox(const Rect& r, const Color4B& color) {
        if (r.size.width <= 0 || r.size.height <= 0 || color.a == 0) return;
        HtmlItem item;
        item.kind = HtmlItem::Kind::Box;
        item.box = r;
        item.color = color;
        items.push_back(std::move(item));
    }
};

// The constructor and destructor are defined here because unique_ptr needs the complete Impl to
// destroy it, and the header only declares it.
HtmlLayout::HtmlLayout() : mImpl(std::make_unique<Impl>()) {}
HtmlLayout::~HtmlLayout() = default;

void HtmlLayout::load(const std::string& html) {
    // Clearing has to come before parsing: the parse itself calls back into Impl to add fonts,
    // picture addresses and the base address, and a later clear() would wipe them.
    clear();
    mImpl->document = litehtml::document::createFromUTF8(html.c_str(), mImpl.get(), &mImpl->context);
}

void HtmlLayout::clear() {
    // The document goes first, as its elements hold handles into the font list. The size provider
    // and the width stay, so the next page uses them.
    mImpl->document.reset();
    mImpl->items.clear();
    mImpl->fonts.clear();
    mImpl->pageBase.clear();
    mImpl->imageSources.clear();
    mImpl->background = {255, 255, 255, 255};
    mImpl->height = 0;
}

bool HtmlLayout::empty() const {
    return !mImpl->document;
}

// The width is cut to whole pixels and is at least 1, so 320.7 lays out at 320. Items from the
// last call are discarded, which also invalidates references into items().
float HtmlLayout::layout(float width) {
    Impl& m = *mImpl;
    m.items.clear();
    m.width = std::max(1, static_cast<int>(width));
    if (!m.document) return m.height = 0;
    m.document->render(m.width);
    m.height = static_cast<float>(m.document->height());
    // The clip is as wide as the page turned out, not just as wide as asked, because litehtml
    // skips what lies outside it. A 500-pixel table in a 320-pixel layout is thus still painted
    // whole.
    const litehtml::position clip(0, 0, std::max(m.width, m.document->width()), m.document->height());
    m.document->draw(0, 0, 0, &clip);
    return m.height;
}

float HtmlLayout::height() const {
    return mImpl->height;
}

const std::vector<HtmlItem>& HtmlLayout::items() const {
    return mImpl->items;
}

// Groups the text runs by baseline, orders each group from left to right and joins it. The runs
// point at the items' strings, so nothing is copied until the joining.
std::vector<std::string> HtmlLayout::lines() const {
    // Runs on one line share a baseline, whatever their sizes.
    struct Run {
        float baseline, x, right, height;
        const std::string* text;
    };
    std::vector<Run> runs;
    for (const HtmlItem& item : mImpl->items)
        if (item.kind == HtmlItem::Kind::Text)
            runs.push_back({item.box.minY() + item.layout.ascent, item.box.minX(), item.box.maxX(),
                            item.box.size.height, &item.text});
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.baseline < b.baseline; });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < runs.size();) {
        // List numbers sit a little off their line's baseline; lines are much further apart.
        std::size_t j = i;
        // The distance is measured from the group's first run, so small offsets can't add up and
        // chain lines together. With a height of 20 the tolerance is 5: baselines 100 and 103
        // share a line, and 120 starts the next. The run at i matches itself, so j moves on and
        // the outer loop ends.
        while (j < runs.size() && runs[j].baseline - runs[i].baseline <= runs[i].height / 4)
            ++j;
        std::stable_sort(runs.begin() + i, runs.begin() + j,
                         [](const Run& a, const Run& b) { return a.x < b.x; });
        std::string text;
        for (std::size_t k = i; k < j; ++k) {
            // A gap between runs reads as a space (a list number and its item).
            if (k > i && runs[k].x > runs[k - 1].right + 1 && !text.empty() && text.back() != ' ')
                text += ' ';
            for (char c : *runs[k].text) {
                const bool space = std::isspace(static_cast<unsigned char>(c));
                // White space at the start of a line or after another space is skipped, and any
                // other white space becomes one plain space. Together with the trimming below, a
                // line of nothing but spaces comes out empty and is left out.
                if (space && (text.empty() || text.back() == ' ')) continue;
                text += space ? ' ' : c;
            }
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!text.empty()) out.push_back(std::move(text));
        i = j;
    }
    return out;
}

std::vector<HtmlLink> HtmlLayout::links() const {
    std::vector<HtmlLink> out;
    if (!mImpl->document) return out;
    for (const auto& el : mImpl->document->root()->select_all("a")) {
        const char* href = el->get_attr("href");
        // An anchor without an address is a jump target, not a link.
        if (!href) continue;
        litehtml::position::vector boxes;
        el->get_inline_boxes(boxes);
        HtmlLink link{href, {}};
        // Inline boxes are placed inside the parent's box.
        const litehtml::position origin = el->parent() ? el->parent()->get_placement() : litehtml::position();
        // The boxes are copied and moved into page coordinates: with the parent at (8, 40), a box
        // at (30, 0) ends at (38, 40).
        for (auto box : boxes) {
            box.x += origin.x;
            box.y += origin.y;
            link.boxes.push_back(toRect(box));
        }
        // A link laid out as a block has no inline boxes, so its own placement stands in.
        if (link.boxes.empty()) link.boxes.push_back(toRect(el->get_placement()));
        out.push_back(std::move(link));
    }
    return out;
}

std::string HtmlLayout::linkAt(Vec2 point) {
    Impl& m = *mImpl;
    if (!m.document) return {};
    // Emptied first, or a point with no link would return the address found by an earlier call.
    m.clicked.clear();
    litehtml::position::vector redraw;
    // Rounding down keeps a point just outside the page outside: -0.5 becomes -1, where a plain
    // cast would give 0.
    const int x = static_cast<int>(std::floor(point.x)), y = static_cast<int>(std::floor(point.y));
    // The order is that of a real click: the press and the release act on the element the hover
    // step found, and the release makes litehtml call on_anchor_click(), which fills clicked.
    // Leaving at the end takes the hover state off again. The redraw list is ignored.
    m.document->on_mouse_over(x, y, x, y, redraw);
    m.document->on_lbutton_down(x, y, x, y, redraw);
    m.document->on_lbutton_up(x, y, x, y, redraw);
    m.document->on_mouse_leave(redraw);
    return m.clicked;
}

// The provider is called from inside layout(), so whatever it captures must stay valid until it is
// replaced or this object goes.
void HtmlLayout::setImageSizeProvider(std::function<Size(const std::string&)> provider) {
    mImpl->imageSize = std::move(provider);
}

const std::vector<std::string>& HtmlLayout::imageSources() const {
    return mImpl->imageSources;
}

Color4B HtmlLayout::background() const {
    return mImpl->background;
}

const std::string& HtmlLayout::baseFromPage() const {
    return mImpl->pageBase;
}

}  // namespace engine
