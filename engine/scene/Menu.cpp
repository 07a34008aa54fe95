/*
 * Turns touches into button presses. A menu follows one finger at a time through its listener:
 * touching an item selects it, sliding moves the selection, and lifting runs the callback of the
 * item then selected. mTouchId holds the followed finger, or a negative value for none, and
 * mSelected the highlighted item, so every path that ends a touch or drops an item has to keep the
 * two in step. Items show their state by switching which of up to three child images is visible.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/scene/DrawClip.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A node can be marked visible under a hidden parent, so the whole chain up to the root is
// checked.
bool visibleWithAncestors(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

// --- MenuItem ---

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (!mEnabled || !mCallback) return;
    // The callback may remove this item from its menu; the extra reference keeps it alive until
    // the call returns.
    RefPtr<MenuItem> keep(this);
    const Callback callback = mCallback;  // it may replace itself
    callback(this);
}

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selectedImage, Node* disabled, Callback callback) {
    MenuItemSprite* item = createWithInit<MenuItemSprite>();
    if (!item) return nullptr;
    item->setNormalImage(normal);
    item->setSelectedImage(selectedImage);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

// Swaps the child held in one of the three image slots. Passing null just empties the slot, and
// passing the image already there does nothing.
void MenuItemSprite::replace(Node*& slot, Node* image) {
    if (slot == image) return;
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        // A node can have only one parent, so the image leaves its old one first; false asks for
        // no cleanup, as it is about to be used again.
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        // Anchor and position at zero line up the image's lower-left corner with the item's.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(mNormal, image);
    // The item's size follows the normal image alone, so showing another picture does not resize
    // it. Clearing the normal image keeps the last size.
    if (mNormal) setContentSize(mNormal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(mSelectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(mDisabled, image);
}

// Shows one image and hides the others. Being disabled outranks being selected, and a state
// without an image of its own falls back to the normal one.
void MenuItemSprite::updateImages() {
    Node* shown = mNormal;
    if (!isEnabled() && mDisabled)
        shown = mDisabled;
    else if (isEnabled() && isSelected() && mSelectedImage)
        shown = mSelectedImage;
    for (Node* n : {mNormal, mSelectedImage, mDisabled})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImages() reads the state back through isSelected().
    // The two setters below depend on the same order.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// --- MenuItemImage ---

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    MenuItemImage* item = createWithInit<MenuItemImage>();
    if (!item) return nullptr;
    item->setNormalImage(Sprite::create(normalFile));
    // An empty name leaves the slot empty, so the normal picture stands in for that state.
    if (!selectedFile.empty()) item->setSelectedImage(Sprite::create(selectedFile));
    if (!disabledFile.empty()) item->setDisabledImage(Sprite::create(disabledFile));
    item->setCallback(std::move(callback));
    return item;
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame,
                                                         const std::string& disabledFrame,
                                                         Callback callback) {
    MenuItemImage* item = createWithInit<MenuItemImage>();
    if (!item) return nullptr;
    item->setNormalImage(Sprite::createWithSpriteFrameName(normalFrame));
    if (!selectedFrame.empty()) item->setSelectedImage(Sprite::createWithSpriteFrameName(selectedFrame));
    if (!disabledFrame.empty()) item->setDisabledImage(Sprite::createWithSpriteFrameName(disabledFrame));
    item->setCallback(std::move(callback));
    return item;
}

// --- Menu ---

Menu* Menu::create() {
    return createWithInit<Menu>();
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    mListener = EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* touch, Event*) {
        // A second finger is refused while one is being followed. Returning false leaves the touch
        // to other listeners.
        if (!mEnabled || mTouchId >= 0 || !visibleWithAncestors(this)) return false;
        MenuItem* item = itemAt(touch->getLocation());
        if (!item) return false;
        mTouchId = touch->getId();
        mSelected = item;
        item->selected();
        return true;
    };
    mListener->onTouchMoved = [this](Touch* touch, Event*) {
        if (touch->getId() != mTouchId) return;
        // Disabling the menu during a touch makes this null, so the selection is dropped while the
        // finger is still followed.
        MenuItem* item = mEnabled ? itemAt(touch->getLocation()) : nullptr;
        if (item == mSelected) return;
        if (mSelected) mSelected->unselected();
        // Sliding onto another item selects that one, so the item under the finger at the end is
        // activated, not necessarily the one first touched.
        mSelected = item;
        if (item) item->selected();
    };
    // Shared by the end and cancel handlers, which each hold a copy; a cancelled touch deselects
    // without activating.
    auto finish = [this](Touch* touch, bool activate) {
        if (touch->getId() != mTouchId) return;
        mTouchId = -1;
        // Both fields are reset before any item code runs, so a callback that changes the menu
        // finds no touch in progress. The reference keeps the item alive meanwhile.
        RefPtr<MenuItem> item = mSelected;
        mSelected = nullptr;
        if (!item) return;
        item->unselected();
        // The parent is checked again because unselected() can run overridden code that takes the
        // item out of the menu.
        if (activate && mEnabled && item->getParent() == this) item->activate();
    };
    mListener->onTouchEnded = [finish](Touch* touch, Event*) { finish(touch, true); };
    mListener->onTouchCancelled = [finish](Touch* touch, Event*) { finish(touch, false); };
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // A menu can enter a scene more than once; the check keeps the listener from being added
    // twice.
    if (!mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(),
                                                                                              this);
}

void Menu::onExit() {
    if (mSelected) mSelected->unselected();
    mSelected = nullptr;
    // The end of the touch may not arrive once the menu has left, and a leftover id would make
    // onTouchBegan refuse every later touch.
    mTouchId = -1;
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // mSelected is a plain pointer, so it must not outlive the child's place in the menu.
    if (child && child == mSelected) mSelected = nullptr;  // the touch then ends on nothing
    Layer::removeChild(child, cleanup);
}

void Menu::setEnabled(bool enabled) {
    // mTouchId is kept, so the same finger can select again if the menu is re-enabled before it
    // lifts.
    mEnabled = enabled;
    if (!enabled && mSelected) {
        mSelected->unselected();
        mSelected = nullptr;
    }
}

// Finds the item under a point, or null. The clip test uses the world point, while item rectangles
// are compared in the menu's own space.
MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    if (!TouchClipArea::reachable(this, worldPoint)) return nullptr;
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    // Front-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children that are not menu items are passed over, so decoration does not block the items
        // behind it.
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Widths 40, 60 and 40 with
    // padding 10 total 160, so x starts at -80 and the centres land at -60, 0 and 60.
    float total = -padding;
    for (Node* child : getChildren())
        total += child->getContentSize().width * child->getScaleX() + padding;
    float x = -total / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        // Placing the middle of each child relies on the centre anchor that MenuItem::init() sets.
        // Hidden children take up room too.
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float total = -padding;
    for (Node* child : getChildren())
        total += child->getContentSize().height * child->getScaleY() + padding;
    // Starts at the upper edge and works down, so the first child is on top: heights 30 and 50
    // with padding 10 total 90, giving centres at 30 and -20.
    float y = total / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

}  // namespace engine
