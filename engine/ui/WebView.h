#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/HtmlLayout.h"

namespace engine {

// A page shown inside a rectangle of the scene: an HTML string, or a page fetched over http or https with
// the engine's HttpClient. The page is laid out by HtmlLayout at the node's width (one page pixel is
// kPagePixel design points) and drawn as the engine's own text, rectangles and pictures, cut at the
// node's rectangle (text only where whole lines fit); a drag or the mouse wheel scrolls it. No script
// runs; besides the page only its pictures are fetched, over http or https. A tapped link is resolved
// against the base address and handed to the host's URL opener only when it is http or https; other
// schemes, and relative links without a base, are refused. Position (of its centre by default), size,
// visibility, tag and Z are the node's own. Headless runs lay out the same way, so tests read the text and
// boxes that would show.
class WebView : public Node {
public:
    static WebView* create();
    bool init() override;

    // Empty shows a blank page; an address that is not http or https is refused and shows a blank page.
    void loadURL(const std::string& url);
    // `baseURL` resolves the page's relative links; "" leaves them unresolvable.
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");

    // What the view was last given.
    const std::string& getURL() const { return mURL; }
    const std::string& getHTML() const { return mHTML; }
    const std::string& getBaseURL() const { return mBaseURL; }
    bool isLoading() const { return mLoading; }

    // The page laid out at the current width.
    const HtmlLayout& getPage();
    std::vector<std::string> getLaidOutText() { return getPage().lines(); }

    // Page pixels scrolled from the top, within [0, getMaxScrollY()].
    float getScrollY() const { return mScrollY; }
    void setScrollY(float y);
    float getMaxScrollY();

    // The absolute address of a link as written in the page, or "" when it cannot be resolved or only
    // moves inside the page.
    std::string resolveLink(const std::string& href) const;
    // Opens a link as a tap would: true when it was handed to the host.
    bool openLink(const std::string& href);

    // The desktop's mouse wheel: scrolls the front-most shown web view under the point (design space) by
    // `pagePixels` (positive shows more below). False when none is there.
    static bool scrollWheelAt(const Vec2& worldPoint, float pagePixels);

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    void visit(DrawContext& context, const AffineTransform& parentTransform) override;
    void draw(DrawContext& context, const AffineTransform& transform) override;

    // Design points per page pixel: the page reads at the size a phone's browser would show it.
    static constexpr float kPagePixel = 2.0f;
    // Pictures fetched for one page at most, and the largest picture body taken.
    static constexpr std::size_t kMaxImages = 32;
    static constexpr std::size_t kMaxImageBytes = 8u << 20;

    WebView() = default;
    ~WebView() override;

private:
    void showPage(const std::string& html);
    void ensureLayout();
    void fetchImages();
    // A point of the node in page pixels (top-left origin, scrolled).
    Vec2 toPage(const Vec2& nodePoint) const;

    HtmlLayout mPage;
    bool mLayoutDirty = true;
    std::string mURL;
    std::string mHTML;
    std::string mBaseURL;
    bool mLoading = false;
    float mScrollY = 0;

    // Tells a late HTTP answer whether this view (and this load) still wants it.
    std::shared_ptr<WebView*> mSelf;
    unsigned mLoadGeneration = 0;

    // Pictures by their address as written in the page; null while loading or when it failed.
    std::map<std::string, RefPtr<Texture>> mImages;
    std::set<std::string> mImagesAsked;

    RefPtr<EventListenerTouchOneByOne> mListener;
    bool mTouchMoved = false;
};

}  // namespace engine
