/*
 * Shows one web page inside the menu, with its title, address and way back chosen by the
 * ContentsType given to initContents. The layout is built first and slides in by itself;
 * onFinishEnterAnimation then puts the web view over the frame. The fixed pages load an address
 * from the table below, while the notices load HTML taken from the notification data.
 */
#include "game/scenes/menu/home/HomeOtherWebContents.h"

#include "engine/ui/WebView.h"
#include "game/api/URL.h"
#include "game/data/server/NotificationDataManager.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/home/HomeOtherWebContentsUI.h"
#include "game/scenes/menu/home/HomeTopContents.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace Fenwaro::Scenes::Menu {

namespace {

struct TypeInfo {
    const char* title;
    const char* info;
    // Relative to the web server's domain; null marks the type that has no page there.
    const char* path;
};

// Indexed by ContentsType.
constexpr TypeInfo kTypes[] = {
    {"利用規約", "", "kiyaku/kiyaku.html"},
    {"プライバシーポリシー", "", "kiyaku/privacy.html"},
    {"資金決済法に基づく表示", "", "kiyaku/shikin.html"},
    {"特定商取引に基づく表示", "", "kiyaku/tokusho.html"},
    {"コピーライト", "", "kiyaku/copyright.html"},
    {"お知らせ", "最新情報を見ることが出来ます", nullptr},
    {"機種変更ガイド", "機種変更の方法に関しての説明です", "kiyaku/switch.html"},
};

// The cast to an unsigned type lets one comparison reject both ends: -1 becomes a huge number and
// 7 equals the table's size, so both give null.
const TypeInfo* infoOf(HomeOtherWebContents::ContentsType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < std::size(kTypes) ? &kTypes[i] : nullptr;
}

}  // namespace

std::string HomeOtherWebContents::getContentsTitle(ContentsType type) {
    const TypeInfo* info = infoOf(type);
    return info ? info->title : kContentsNotReadyTitle;
}

std::string HomeOtherWebContents::getContentsURL(ContentsType type) {
    const TypeInfo* info = infoOf(type);
    return info && info->path ? API::URL::WebServerDomain() + info->path : std::string();
}

void HomeOtherWebContents::initContents(ContentsType type) {
    mType = type;
    setTitle(getContentsTitle(type));
    mLayout = HomeOtherWebContentsUI::createLayoutNode();
    addChild(mLayout.get());
    // The result of infoOf needs no null test here, as both types (5 and 6) lie inside the table.
    if (type == ContentsType::Notice || type == ContentsType::DataMigrationGuide)
        setInfoText(infoOf(type)->info);
}

engine::Node* HomeOtherWebContents::layoutLayer() const {
    return mLayout ? mLayout->getChildByTag(kLayerTag) : nullptr;
}

engine::WebView* HomeOtherWebContents::getWebView() const {
    engine::Node* layer = layoutLayer();
    if (!layer) return nullptr;
    // The view is added without a tag, so it is found by its class among the layer's children.
    for (engine::Node* child : layer->getChildren())
        if (auto* view = dynamic_cast<engine::WebView*>(child)) return view;
    return nullptr;
}

void HomeOtherWebContents::onFinishEnterAnimation() {
    engine::Node* layer = layoutLayer();
    engine::Node* frame = layer ? layer->getChildByTag(kFrameTag) : nullptr;
    // An existing view ends the call, so a repeated call does not stack a second one on the layer.
    if (!frame || getWebView()) return;
    auto* view = engine::WebView::create();
    view->loadURL(getContentsURL(mType));
    view->setContentSize(frame->getContentSize());
    // The view becomes a sibling of the frame, so the frame's position can be used without
    // conversion.
    view->setPosition(frame->getPosition());
    layer->addChild(view, kWebViewZOrder);
    if (mType == ContentsType::Notice)
        view->loadHTMLString(Data::Server::NotificationDataManager::getInstance()->getValidNotification(),
                             "");
}

ContentsArea* HomeOtherWebContents::getBackContents() {
    // The page does not remember its opener; the type decides where back leads. A type outside the
    // table takes the default as well.
    switch (mType) {
        case ContentsType::Notice:
            return HomeTopContents::create();
        case ContentsType::DataMigrationGuide:
            return createContents<HomeOtherDataMigrateTopContents>();
        default:
            return createContents<HomeOtherTopContents>();
    }
}

void HomeOtherWebContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    if (engine::Node* layer = layoutLayer())
        runStairsAnimation({layer}, direction, duration, TableContentsBase::kStairsStep, true);
}

void HomeOtherWebContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    if (engine::Node* layer = layoutLayer())
        runStairsAnimation({layer}, direction, duration, TableContentsBase::kStairsStep, false);
}

}  // namespace Fenwaro::Scenes::Menu
