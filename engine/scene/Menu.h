#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace engine {

// One pressable entry of a Menu. The menu tells it when a finger is on it (selected) and when the finger
// lifted on it (activate, which runs its callback while it is enabled).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    bool init() override;
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    virtual void activate();
    virtual void selected() { mSelected = true; }
    virtual void unselected() { mSelected = false; }
    bool isSelected() const { return mSelected; }
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

    MenuItem() = default;

private:
    Callback mCallback;
    bool mSelected = false;
    bool mEnabled = true;
};

// A menu item drawn by up to three nodes: normal, selected (the normal one when absent) and disabled (the
// normal one when absent). It takes the normal node's size. The anchor is its centre.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selectedImage, Node* disabled = nullptr,
                                  Callback callback = {});

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return mNormal; }
    Node* getSelectedImage() const { return mSelectedImage; }
    Node* getDisabledImage() const { return mDisabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    MenuItemSprite() = default;

protected:
    void replace(Node*& slot, Node* image);
    void updateImages();

    Node* mNormal = nullptr;
    Node* mSelectedImage = nullptr;
    Node* mDisabled = nullptr;
};

// A menu item from pictures: texture files, or sprite frames with createWithSpriteFrameNames. Empty
// names leave that state to the normal picture.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = {}, Callback callback = {});
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame,
                                                     const std::string& selectedFrame,
                                                     const std::string& disabledFrame = {},
                                                     Callback callback = {});

    MenuItemImage() = default;
};

// A container of menu items that takes the touches landing on an enabled, visible item: the item is
// selected while the finger stays on it and activated when it lifts there. Touches elsewhere pass through.
// A disabled or hidden menu (or one under a hidden node) takes none. Unlike most layers it sits at the
// origin by default; items are placed in its space.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }

    // Lines the items up around the menu's origin, `padding` points apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void onEnter() override;
    void onExit() override;

    Menu() = default;

private:
    MenuItem* itemAt(const Vec2& worldPoint) const;

    RefPtr<EventListenerTouchOneByOne> mListener;
    MenuItem* mSelected = nullptr;  // a child while set
    int mTouchId = -1;
    bool mEnabled = true;
};

}  // namespace engine
