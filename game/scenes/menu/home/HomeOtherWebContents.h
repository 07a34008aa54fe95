#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"

namespace engine {
class WebView;
}

namespace Fenwaro::Scenes::Menu {

// The menu's one web page: the notices built from the server's notice list, or one of the maker's fixed
// pages (terms, privacy, the two legal notices, rights, the device-change guide). The web view is made
// only once the page has slid in.
class HomeOtherWebContents : public ContentsAreaCreateHelper<HomeOtherWebContents> {
public:
    enum class ContentsType {
        Terms = 0,
        Privacy = 1,
        FundSettlement = 2,
        CommercialTransactions = 3,
        Copyright = 4,
        Notice = 5,
        DataMigrationGuide = 6,
    };

    static constexpr int kLayerTag = 1;
    static constexpr int kPanelTag = 2;
    static constexpr int kFrameTag = 3;
    static constexpr int kWebViewZOrder = 100;

    void initContents(ContentsType type);
    // The type as pages of other folders pass it; one outside the table shows the placeholder title.
    void initContents(int type) { initContents(static_cast<ContentsType>(type)); }
    void onFinishEnterAnimation() override;
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;

    static std::string getContentsTitle(ContentsType type);
    // The page's address on the maker's server; "" for the notices, which are built here.
    static std::string getContentsURL(ContentsType type);

    ContentsType getContentsType() const { return mType; }
    // Null until the page has entered.
    engine::WebView* getWebView() const;

private:
    engine::Node* layoutLayer() const;

    engine::RefPtr<engine::Node> mLayout;
    ContentsType mType = ContentsType::Notice;
};

}  // namespace Fenwaro::Scenes::Menu
