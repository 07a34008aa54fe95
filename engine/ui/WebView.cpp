/*
 * Turns HTML, handed in as a string or fetched by address, into laid-out items and draws them as
 * quad and text commands under a scroll offset. Both ways of loading end in showPage, which only
 * marks the layout stale; ensureLayout does the work when drawing, scrolling, a tap or a reader
 * needs it, and then requests the page's pictures. A picture that arrives makes the layout stale
 * again, so its real size flows into the next pass. HTTP callbacks hold a weak handle and the
 * load's generation number, and drop their answer if either no longer matches.
 */
#include "engine/ui/WebView.h"

#include <litehtml/url.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Image.h"
#include "engine/scene/DrawClip.h"
#include "engine/scene/DrawContext.h"

namespace engine {

namespace {

constexpr float kMoveThreshold = 7.0f;  // design points before a touch is a drag

// Scheme, host and path only: queries may carry ids that have no place in a log.
std::string withoutQuery(const std::string& url) {
    // Without a query or fragment the search gives npos and substr keeps the whole string;
    // "a/b?id=1#x" becomes "a/b".
    return url.substr(0, url.find_first_of("?#"));
}

// True for an empty string too. The cast matters because isspace is undefined for negative char
// values, which UTF-8 bytes can be.
bool onlySpaces(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Web views in the running scene, in the order they entered it.
std::vector<WebView*>& runningViews() {
    // The pointers do not own their views: onEnter adds one and onExit must take it out again.
    static std::vector<WebView*> views;
    return views;
}

void resetRunningViews() {
    runningViews().clear();
}

ResetOnTestStart gReset{"WebView", &resetRunningViews};

AffineTransform translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

}  // namespace

WebView* WebView::create() {
    return createWithInit<WebView>();
}

bool WebView::init() {
    if (!Node::init()) return false;
    // Placed by its centre, like the placeholder nodes whose position and size it copies.
    setAnchorPoint({0.5f, 0.5f});
    // HTTP callbacks keep weak pointers to this holder, so they can tell that the view is gone
    // without keeping it alive.
    mSelf = std::make_shared<WebView*>(this);
    // A picture that has not arrived reports an empty size; its callback marks the layout stale,
    // and the next pass gets the real one.
    mPage.setImageSizeProvider([this](const std::string& src) {
        const auto it = mImages.find(src);
        return it != mImages.end() && it->second ? it->second->getContentSize() : Size();
    });
    mListener = EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!TouchClipArea::touchableAt(this, touch->getLocation())) return false;
        mTouchMoved = false;
        return true;
    };
    mListener->onTouchMoved = [this](Touch* touch, Event*) {
        // The distance is taken from where the touch began, but once it counts as a drag it stays
        // one, even if the finger comes back. Only the latest step scrolls: moves to 4 and then 8
        // points scroll by 4 points, which is 2 page pixels.
        if (!mTouchMoved && touch->getLocation().distance(touch->getStartLocation()) < kMoveThreshold) return;
        mTouchMoved = true;
        // The finger moving up shows more of the page below.
        const Vec2 now = convertToNodeSpace(touch->getLocation());
        const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
        setScrollY(mScrollY + (now.y - before.y) / kPagePixel);
    };
    mListener->onTouchEnded = [this](Touch* touch, Event*) {
        // Layout comes before the hit test, because a new width or a picture that just arrived may
        // have moved the links.
        if (mTouchMoved || !TouchClipArea::touchableAt(this, touch->getLocation())) return;
        ensureLayout();
        const std::string href = mPage.linkAt(toPage(convertToNodeSpace(touch->getLocation())));
        if (!href.empty()) openLink(href);
    };
    return true;
}

WebView::~WebView() {
    // Expires the weak handles before the pictures, page and other members are destroyed.
    mSelf.reset();
}

void WebView::onEnter() {
    Node::onEnter();
    runningViews().push_back(this);
    // onExit leaves the listener registered, so a view that enters again may still have it.
    if (!mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(),
                                                                                              this);
}

void WebView::onExit() {
    std::erase(runningViews(), this);
    Node::onExit();
}

bool WebView::scrollWheelAt(const Vec2& worldPoint, float pagePixels) {
    const auto& views = runningViews();
    // The view that entered last is tried first. The first one touchable at the point takes the
    // wheel even when it is already at its scroll limit, so nothing behind it moves.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        WebView* view = *it;
        if (!TouchClipArea::touchableAt(view, worldPoint)) continue;
        view->setScrollY(view->mScrollY + pagePixels);
        return true;
    }
    return false;
}

void WebView::loadURL(const std::string& url) {
    // Raised before the checks below, so that even an empty or refused address cancels answers
    // still on their way.
    ++mLoadGeneration;
    mURL = url;
    mHTML.clear();
    mBaseURL = url;
    mLoading = false;
    showPage("");
    if (url.empty()) return;
    if (!isOpenableUrl(url)) {
        log(LogLevel::Warning, "web view: refused to load an address that is not http or https");
        return;
    }
    mLoading = true;
    HttpRequest request;
    request.setUrl(url);
    std::weak_ptr<WebView*> self = mSelf;
    // Copied into the callback: if load 1 is followed by load 2, the late answer carries 1,
    // differs from 2 and is dropped.
    const unsigned generation = mLoadGeneration;
    request.setCallback([self, generation, url](HttpClient*, HttpResponse* response) {
        const auto alive = self.lock();
        if (!alive || (*alive)->mLoadGeneration != generation) return;
        WebView* view = *alive;
        // Cleared before the status is looked at, so a failed load also stops loading and leaves
        // the blank page.
        view->mLoading = false;
        if (!response->isSucceeded()) {
            log(LogLevel::Warning, "web view: could not load " + withoutQuery(url) + " (status " +
                                       std::to_string(response->getStatusCode()) + ")");
            return;
        }
        view->showPage(response->getBody());
    });
    HttpClient::getInstance()->send(std::move(request));
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    ++mLoadGeneration;
    mURL.clear();
    mHTML = html;
    mBaseURL = baseURL;
    mLoading = false;
    showPage(html);
}

void WebView::showPage(const std::string& html) {
    if (html.empty())
        mPage.clear();
    else
        mPage.load(html);
    // Set directly, since setScrollY would force a layout here. Clearing both picture containers
    // below lets the new page ask again for addresses the old one used.
    mScrollY = 0;
    mLayoutDirty = true;
    mImages.clear();
    mImagesAsked.clear();
}

void WebView::setContentSize(const Size& size) {
    // Compared before the base class stores the new size. Only the width changes the layout; a new
    // height just moves the scroll limit, so the offset is clamped again below, or later by
    // ensureLayout when the layout is stale.
    if (size.width != getContentSize().width) mLayoutDirty = true;
    Node::setContentSize(size);
    if (!mLayoutDirty) setScrollY(mScrollY);
}

void WebView::ensureLayout() {
    if (!mLayoutDirty) return;
    // Must be cleared first: getMaxScrollY below calls ensureLayout again and would otherwise
    // recurse without end.
    mLayoutDirty = false;
    mPage.layout(getContentSize().width / kPagePixel);
    mScrollY = std::clamp(mScrollY, 0.0f, getMaxScrollY());
    fetchImages();
}

void WebView::fetchImages() {
    for (const std::string& src : mPage.imageSources()) {
        if (mImagesAsked.size() >= kMaxImages) return;
        // Recorded before the address is checked, so a source that is refused or fails is not
        // retried after each layout, yet still counts towards kMaxImages.
        if (!mImagesAsked.insert(src).second) continue;
        const std::string url = resolveLink(src);
        if (!isOpenableUrl(url)) continue;
        HttpRequest request;
        request.setUrl(url);
        std::weak_ptr<WebView*> self = mSelf;
        const unsigned generation = mLoadGeneration;
        request.setCallback([self, generation, src, url](HttpClient*, HttpResponse* response) {
            const auto alive = self.lock();
            if (!alive || (*alive)->mLoadGeneration != generation) return;
            const std::string& body = response->getBody();
            if (!response->isSucceeded() || body.size() > kMaxImageBytes) return;
            std::optional<Image> image = Image::decode(body.data(), body.size());
            if (!image) {
                log(LogLevel::Warning,
                    "web view: a picture of " + withoutQuery(url) + " could not be decoded");
                return;
            }
            WebView* view = *alive;
            // Keyed by the address as written, not the resolved one, because the size provider and
            // draw look pictures up that way.
            view->mImages[src] = Texture::createWithPixels(
                image->width, image->height, std::move(image->rgba), "web:" + withoutQuery(url));
            view->mLayoutDirty = true;
        });
        HttpClient::getInstance()->send(std::move(request));
    }
}

const HtmlLayout& WebView::getPage() {
    ensureLayout();
    return mPage;
}

float WebView::getMaxScrollY() {
    ensureLayout();
    // A page 500 pixels high in a node of 600 points shows 300 and can scroll 200; a page shorter
    // than the node gives 0.
    return std::max(0.0f, mPage.height() - getContentSize().height / kPagePixel);
}

void WebView::setScrollY(float y) {
    mScrollY = std::clamp(y, 0.0f, getMaxScrollY());
}

std::string WebView::resolveLink(const std::string& href) const {
    std::string link = href;
    const auto notSpace = [](char c) { return !std::isspace(static_cast<unsigned char>(c)); };
    link.erase(link.begin(), std::find_if(link.begin(), link.end(), notSpace));
    link.erase(std::find_if(link.rbegin(), link.rend(), notSpace).base(), link.end());
    if (link.empty() || link.front() == '#') return {};
    const litehtml::url reference(link);
    // Returned whatever its scheme is, so callers have to apply isOpenableUrl themselves.
    if (reference.has_scheme()) return link;
    // A <base> in the page wins over the address it was given, as in a browser.
    const std::string& pageBase = mPage.baseFromPage();
    // A page base without a scheme is ignored in favour of the address given at load.
    const std::string base = !pageBase.empty() && litehtml::url(pageBase).has_scheme() ? pageBase : mBaseURL;
    if (base.empty() || !litehtml::url(base).has_scheme()) return {};
    return litehtml::resolve(litehtml::url(base), reference).string();
}

bool WebView::openLink(const std::string& href) {
    const std::string url = resolveLink(href);
    if (url.empty() || !isOpenableUrl(url)) {
        // A link such as "#top" resolves to nothing and is dropped without a message; other
        // refusals are logged without their address.
        if (!url.empty() || href.empty() || href.front() != '#')
            log(LogLevel::Info, "web view: a link that is not http or https was not opened");
        return false;
    }
    HostBridge::getInstance().call(host::kOpenURL, {url});
    return true;
}

// Flips y and adds the scroll: in a node 600 high scrolled by 40, y 500 becomes (600 - 500) / 2 +
// 40 = 90.
Vec2 WebView::toPage(const Vec2& nodePoint) const {
    return {nodePoint.x / kPagePixel, (getContentSize().height - nodePoint.y) / kPagePixel + mScrollY};
}

void WebView::visit(DrawContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const Rect area =
        (parentTransform * getNodeToParentTransform()).applyToRect(Rect({0, 0}, getContentSize()));
    drawclip::visitClipped(context, area, getGlobalZOrder(),
                           [&](DrawContext& inner) { Node::visit(inner, parentTransform); });
}

void WebView::draw(DrawContext& context, const AffineTransform& transform) {
    ensureLayout();
    const std::uint8_t alpha = combineOpacity(getOpacity(), context.opacityMultiplier);
    if (alpha == 0 || mPage.empty()) return;
    const float height = getContentSize().height;
    const float visibleRows = height / kPagePixel;
    // Page pixels (y down from the scrolled top) to the node's space (y up from its bottom).
    AffineTransform scale;
    scale.a = scale.d = kPagePixel;
    // Applied right to left: page pixels grow to points, then the origin moves to the node's top
    // edge, then the node's own transform follows. The y axis still points up, so visible items
    // get negative y.
    const AffineTransform page = transform * translation(0, height) * scale;
    auto faded = [&](Color4B c) {
        c.a = static_cast<std::uint8_t>(c.a * alpha / 255);
        return c;
    };
    QuadCommand fill;
    fill.transform = transform;
    fill.rect = Rect({0, 0}, getContentSize());
    fill.color = faded(mPage.background());
    if (fill.color.a > 0) context.add(getGlobalZOrder(), std::move(fill));
    for (const HtmlItem& item : mPage.items()) {
        const Rect& b = item.box;
        // Items wholly outside are skipped; boxes that are partly visible stay and are cut by the
        // clip set in visit.
        if (b.maxY() < mScrollY || b.minY() > mScrollY + visibleRows) continue;
        // A box ending at 70 with the page scrolled by 40 gets its bottom at -30, which is 60
        // points below the top edge.
        const float bottom = -(b.maxY() - mScrollY);
        // The fit test allows one page pixel of slack: scrolled to 40, a line starting at 39 still
        // shows and one at 38 does not.
        if (item.kind == HtmlItem::Kind::Text) {
            // Text cannot be cut inside a glyph: a line shows once it fits whole.
            if (onlySpaces(item.text) || b.minY() < mScrollY - 1 || b.maxY() > mScrollY + visibleRows + 1)
                continue;
            TextCommand text;
            text.transform = page * translation(b.minX(), bottom);
            text.layout = item.layout;
            text.fontFile = item.fontFile;
            text.fontSize = item.fontSize;
            text.color = faded(item.color);
            context.add(getGlobalZOrder(), std::move(text));
            continue;
        }
        QuadCommand quad;
        quad.transform = page;
        quad.rect = Rect(b.minX(), bottom, b.size.width, b.size.height);
        quad.color = faded(item.color);
        if (item.kind == HtmlItem::Kind::Image) {
            quad.name = item.text;
            const auto it = mImages.find(item.text);
            if (it != mImages.end() && it->second) {
                // Until the texture is there, the quad keeps the item's own colour. With it, white
                // replaces that colour so the picture is not tinted, only faded.
                quad.texture = it->second;
                quad.texRect = Rect({0, 0}, it->second->getContentSize());
                quad.color = faded({255, 255, 255, 255});
            }
        }
        context.add(getGlobalZOrder(), std::move(quad));
    }
}

}  // namespace engine
