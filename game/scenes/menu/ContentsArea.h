#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/api/LoginAPIListener.h"
#include "game/api/ZelvakAPIRequestListener.h"
#include "game/scenes/menu/ContentsChangeDirection.h"
#include "game/scenes/menu/ContentsTable.h"

namespace Fenwaro::Scenes::Menu {

class ContentsAreaManagerInterface;
class MenuFrameInterface;

// The base of every page inside the menu scene: a layer filling the page area, made by its
// `ContentsAreaCreateHelper`, shown and switched by its manager, and able to send server calls and to
// log in again after an authentication failure. A page keeps no link to the page it came from; going
// back builds a new one.
class ContentsArea : public engine::Layer,
                     public API::ZelvakAPIRequestListener,
                     public API::LoginAPIListener {
public:
    static constexpr int kReloginTag = 100;
    static constexpr float kStatusPushSeconds = 0.3f;
    static constexpr float kRequestResultDelay = 0.05f;

    ContentsArea() = default;
    ~ContentsArea() override;
    ContentsArea(const ContentsArea&) = delete;
    ContentsArea& operator=(const ContentsArea&) = delete;

    virtual void initContents() {}
    virtual void onFinishEnterAnimation() = 0;
    virtual void destructContents() = 0;
    // A new page to go back to, or null when this page has none.
    virtual ContentsArea* getBackContents() { return nullptr; }
    virtual void runEnterAnimation(ContentsChangeDirection, float) {}
    virtual void runExitAnimation(ContentsChangeDirection, float) {}
    // A node for the info ticker in place of the info text, or null.
    virtual engine::Node* getContentsInfoNode() { return nullptr; }

    void onAPIRequestSucceeded(int, engine::HttpResponse*) override {}
    void onAPIRequestFailed(int, engine::HttpResponse*) override {}
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;
    void onLoginSucceeded(int tag, engine::HttpResponse* response) override;
    void onLoginFailed(int tag, engine::HttpResponse* response) override;

    // Anchored at its top centre, as wide as the window.
    void initLayerConfig();
    template <class T>
    void initContentsInfo() {
        const ContentsInfo& info = ContentsInfoOf<T>::value;
        mContentsId = info.id;
        mTitle = info.title;
        mInfoText = info.info;
        mSubContents = info.subPage;
    }

    int getContentsId() const { return mContentsId; }
    const std::string& getTitle() const { return mTitle; }
    const std::string& getInfoText() const { return mInfoText; }
    bool isSubContents() const { return mSubContents; }

    ContentsAreaManagerInterface* getManager() const { return mManager; }
    void setManager(ContentsAreaManagerInterface* manager) { mManager = manager; }
    // The menu frame behind the manager, or null (no manager, or one that is not a menu).
    MenuFrameInterface* getMenuFrame() const;

    // Replaces the menu scene by data sync at once (after maintenance or a version-up answer). False and
    // nothing done when the manager refuses, another scene change runs, or data sync cannot be built.
    bool replaceDataSyncScene();
    // Pushes the creature status scene over the menu with its fade, after the "Select" sound. False and
    // nothing pushed when the manager refuses, another scene change runs, or the scene cannot be built.
    bool pushStatusScene(int identifier, int sceneType, int value);

    // The stairs slide of `nodes` (forward: in from the right, out to the left), then `extraNodes` fade
    // in (entering) or out with their children over `duration`.
    void runStairsAnimation(const std::vector<engine::Node*>& nodes, ContentsChangeDirection direction,
                            float duration, float step, bool entering,
                            const std::vector<engine::Node*>& extraNodes = {});

    // Offline: the "Select" sound and the network-lost dialog, false.
    static bool requireNetwork();

protected:
    // The steps pages share around one server call.
    // After asking an endpoint: accepted blocks the menu's taps until the answer; refused shows the
    // request-failure dialog at once. Returns `accepted`.
    bool requestStarted(bool accepted);
    // On success, 0.05 s later (on the running scene, the page kept alive): taps unblocked, the status bar
    // reloaded, then `then`.
    void finishRequest(std::function<void()> then);
    // On failure: maintenance or a version-up leads to data sync; anything else (or data sync refused)
    // unblocks taps and shows the request-failure dialog with the server's message.
    void failRequest(engine::HttpResponse* response);

    void setContentsId(int id) { mContentsId = id; }
    void setTitle(const std::string& title) { mTitle = title; }
    void setInfoText(const std::string& text) { mInfoText = text; }
    void setSubContents(bool sub) { mSubContents = sub; }

private:
    void showReloginDialog(const char* title, const char* message);
    void startRelogin();

    int mContentsId = 0;
    std::string mTitle;
    std::string mInfoText;
    bool mSubContents = false;
    ContentsAreaManagerInterface* mManager = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
