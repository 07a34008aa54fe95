#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Font.h"

namespace engine {

// One thing a laid-out page paints, in page pixels: origin at the page's top-left, y down.
struct HtmlItem {
    enum class Kind { Text, Box, Image };
    Kind kind = Kind::Box;
    Rect box;  // origin is the top-left corner
    Color4B color;
    // Text: the run as painted (one word or one space); Image: the picture's address as written.
    std::string text;
    std::string fontFile;
    float fontSize = 0;
    bool bold = false;
    TextLayout layout;  // Text: the run as one line
};

struct HtmlLink {
    std::string href;         // as written in the page
    std::vector<Rect> boxes;  // one per line it covers; page pixels, top-left origin
};

// An HTML page laid out with litehtml and measured with the engine's fonts, so a window and a headless
// run lay it out alike. It runs no script and fetches nothing: style sheets from links and imports are
// ignored; it lists the pictures the page names and takes their sizes from whoever fetched them
// (pictures without one paint as boxes of the size the page gives). The built-in style sheet gives the usual
// look of headings, paragraphs, lists, tables, bold, italics and links.
class HtmlLayout {
public:
    HtmlLayout();
    ~HtmlLayout();
    HtmlLayout(const HtmlLayout&) = delete;
    HtmlLayout& operator=(const HtmlLayout&) = delete;

    // Page-pixel size of a picture by its address as written; empty when not (yet) known.
    void setImageSizeProvider(std::function<Size(const std::string&)> provider);
    // Addresses of the pictures the page names, as written, once each in the order met.
    const std::vector<std::string>& imageSources() const;

    // Parses the page; nothing is laid out until layout().
    void load(const std::string& html);
    void clear();
    bool empty() const;
    // Lays the page out `width` page pixels wide and paints it into items(); returns its height.
    float layout(float width);
    float height() const;

    const std::vector<HtmlItem>& items() const;
    // The painted text line by line, runs on one line joined, white space collapsed.
    std::vector<std::string> lines() const;
    std::vector<HtmlLink> links() const;
    // The href of the link under a page point ("" when none), as a click on the page would find it.
    std::string linkAt(Vec2 point);
    // The page's own background (the root element's), which fills the whole view.
    Color4B background() const;
    // The address a <base> element of the page gives, or "".
    const std::string& baseFromPage() const;

    // Page pixels of the default text.
    static constexpr int kDefaultFontSize = 16;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
