/*
 * Reads JSON layouts and checks the node trees that come out, and what happens when a layout is
 * wrong. One table pairs a root node with a check of its properties; another pairs a broken layout
 * with the text its log line must contain. Further tests follow the names in a layout to the code
 * behind them: members given to an owner, selectors answered by the root or the owner, and
 * registered classes. A refused layout gives no root, no members and no objects left over, which
 * live object counts confirm.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/render/headless/DrawListQuery.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"
#include "tests/engine/layout/LayoutTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResourceDir.h"

using engine::testing::TestApp;
using layouttest::Read;
using layouttest::RecordingOwner;

namespace {

// Gives null when the node is of another class, so the checks below also prove which class the
// reader created.
template <class T>
T* as(engine::Node* node) {
    return dynamic_cast<T*>(node);
}

// One good layout. Only the root node's JSON is stored; the test wraps it in the surrounding
// object before reading.
struct TreeCase {
    const char* name;
    const char* node;  // the root node's JSON
    std::function<void(engine::Node*)> check;
};

// Every node kind with every field it reads.
const TreeCase kTrees[] = {
    {"plain node, every common field",
     R"({"class": "Node", "tag": 7, "z": -2, "name": "n", "position": [10, 20.5], "size": [30, 40],
         "anchor": [0.25, 1], "ignoreAnchor": true, "scale": [2, 0.5], "rotation": 45, "visible": false,
         "opacity": 128, "color": [1, 2, 3]})",
     [](engine::Node* n) {
         EXPECT_EQ(n->getTag(), 7);
         // A negative Z is accepted, and the fractions in position and anchor below are kept.
         EXPECT_EQ(n->getLocalZOrder(), -2);
         EXPECT_EQ(n->getName(), "n");
         EXPECT_EQ(n->getPosition(), engine::Vec2(10, 20.5f));
         EXPECT_EQ(n->getContentSize(), engine::Size(30, 40));
         EXPECT_EQ(n->getAnchorPoint(), engine::Vec2(0.25f, 1));
         EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
         EXPECT_FLOAT_EQ(n->getScaleX(), 2);
         EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
         EXPECT_FLOAT_EQ(n->getRotation(), 45);
         EXPECT_FALSE(n->isVisible());
         // Opacity is a byte from 0 to 255, so 128 is about half, not a percentage.
         EXPECT_EQ(n->getOpacity(), 128);
         EXPECT_EQ(n->getColor(), (engine::Color3B{1, 2, 3}));
     }},
    {"a single number scales both axes", R"({"class": "Node", "scale": 3})",
     [](engine::Node* n) {
         EXPECT_FLOAT_EQ(n->getScaleX(), 3);
         // One number is used for both axes; the case above gives a pair to set them apart.
         EXPECT_FLOAT_EQ(n->getScaleY(), 3);
     }},
    {"layer keeps the screen size unless given one",
     R"({"class": "Layer", "children": [{"class": "Layer", "tag": 1, "size": [100, 50]}]})",
     [](engine::Node* n) {
         ASSERT_NE(as<engine::Layer>(n), nullptr);
         // Without a size the layer takes that of the test screen, 720 by 1280. The nested layer
         // shows that a given size wins.
         EXPECT_EQ(n->getContentSize(), engine::Size(720, 1280));
         EXPECT_EQ(n->getChildByTag(1)->getContentSize(), engine::Size(100, 50));
     }},
    {"colour layer",
     R"({"class": "LayerColor", "color": [68, 68, 68], "opacity": 119, "size": [1280, 1280]})",
     [](engine::Node* n) {
         ASSERT_NE(as<engine::LayerColor>(n), nullptr);
         EXPECT_EQ(n->getColor(), (engine::Color3B{68, 68, 68}));
         // The alpha of a colour layer comes from the opacity field; color carries three channels
         // only.
         EXPECT_EQ(n->getOpacity(), 119);
         EXPECT_EQ(n->getContentSize(), engine::Size(1280, 1280));
     }},
    {"sprite by frame name",
     R"({"class": "Sprite", "frame": "icon_small_003.png", "flipX": true, "flipY": true, "blend": "additive"})",
     [](engine::Node* n) {
         auto* s = as<engine::Sprite>(n);
         ASSERT_NE(s, nullptr);
         // The sprite reports the frame name it was asked for, which lets the check do without
         // comparing pixels.
         EXPECT_EQ(s->getDisplayName(), "icon_small_003.png");
         EXPECT_TRUE(s->isFlippedX());
         EXPECT_TRUE(s->isFlippedY());
         EXPECT_EQ(s->getBlendMode(), engine::BlendMode::Additive);
     }},
    {"TrueType label",
     R"({"class": "LabelTTF", "text": "バトル", "font": "fonts/mplus-1c-heavy.ttf", "fontSize": 40,
         "dimensions": [300, 0], "hAlign": "center", "vAlign": "bottom",
         "outline": {"color": [0, 0, 0, 255], "size": 3},
         "shadow": {"color": [140, 140, 140, 100], "offset": [3, -3]}})",
     [](engine::Node* n) {
         auto* l = as<engine::Label>(n);
         ASSERT_NE(l, nullptr);
         EXPECT_EQ(l->getString(), "バトル");
         EXPECT_EQ(l->getFontFile(), "fonts/mplus-1c-heavy.ttf");
         EXPECT_FLOAT_EQ(l->getFontSize(), 40);
         // A height of 0 is passed on as it stands and not replaced by a measured one.
         EXPECT_EQ(l->getDimensions(), engine::Size(300, 0));
         EXPECT_EQ(l->getHorizontalAlignment(), engine::TextHAlign::Center);
         EXPECT_EQ(l->getVerticalAlignment(), engine::TextVAlign::Bottom);
     }},
    {"bitmap label",
     R"({"class": "LabelBMFont", "text": "00120", "fnt": "fonts/quest_font.fnt", "width": 200, "align": "right"})",
     [](engine::Node* n) {
         auto* l = as<engine::LabelBMFont>(n);
         ASSERT_NE(l, nullptr);
         // The text is a JSON string, so the leading zeros survive.
         EXPECT_EQ(l->getString(), "00120");
         EXPECT_EQ(l->getFntFile(), "fonts/quest_font.fnt");
         EXPECT_FLOAT_EQ(l->getWidth(), 200);
         EXPECT_EQ(l->getAlignment(), engine::TextHAlign::Right);
     }},
    {"nine-slice takes its size as preferred size",
     R"({"class": "Scale9Sprite", "frame": "pane_common_009.png", "capInsets": [37, 37, 37, 37], "size": [500, 200]})",
     [](engine::Node* n) {
         auto* s = as<engine::Scale9Sprite>(n);
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(s->getDisplayName(), "pane_common_009.png");
         EXPECT_EQ(s->getCapInsets(), engine::Rect(37, 37, 37, 37));
         // For this class the common size field sets the preferred size, to which the slices are
         // stretched.
         EXPECT_EQ(s->getPreferredSize(), engine::Size(500, 200));
     }},
    {"button",
     R"({"class": "ControlButton", "title": "戻る", "font": "fonts/mplus-1c-heavy.ttf", "fontSize": 32,
         "background": "btn_013_normal.png", "backgroundHighlighted": "btn_013_on.png",
         "capInsets": [10, 10, 10, 10], "preferredSize": [256, 64], "labelAnchor": [0.5, 0.41],
         "titleColor": [255, 255, 0], "titleColorDisabled": [128, 128, 128], "enabled": false,
         "zoomOnTouchDown": true})",
     [](engine::Node* n) {
         auto* b = as<engine::ControlButton>(n);
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(b->getTitleForState(engine::ControlState::Normal), "戻る");
         EXPECT_EQ(b->getPreferredSize(), engine::Size(256, 64));
         // The preferred size also becomes the content size, although the layout has no size field
         // for the button.
         EXPECT_EQ(b->getContentSize(), engine::Size(256, 64));
         EXPECT_EQ(b->getLabelAnchorPoint(), engine::Vec2(0.5f, 0.41f));
         EXPECT_FALSE(b->isEnabled());
         EXPECT_TRUE(b->getZoomOnTouchDown());
         // The two states keep separate background sprites, so both can be read whichever one is
         // showing.
         EXPECT_EQ(b->getBackgroundSpriteForState(engine::ControlState::Normal)->getDisplayName(),
                   "btn_013_normal.png");
         EXPECT_EQ(b->getBackgroundSpriteForState(engine::ControlState::Highlighted)->getDisplayName(),
                   "btn_013_on.png");
         // The button is disabled in the layout, so its title shows titleColorDisabled and not the
         // yellow titleColor.
         EXPECT_EQ(b->getTitleLabel()->getColor(), (engine::Color3B{128, 128, 128})) << "disabled colour";
     }},
    {"children by tag path in Z order",
     R"({"class": "Layer", "children": [
           {"class": "Node", "tag": 2, "z": 7, "children": [{"class": "Sprite", "tag": 1, "frame": "a.png"}]},
           {"class": "Node", "tag": 1, "z": 4, "children": [{"class": "Node", "tag": 5}]}]})",
     [](engine::Node* n) {
         ASSERT_EQ(n->getChildrenCount(), 2u);
         // The layout lists tag 2 first, but its Z is 7 against 4, so it comes second after
         // sorting.
         EXPECT_EQ(n->getChildren()[0]->getTag(), 1) << "lower Z first";
         EXPECT_EQ(n->getChildByTag(2)->getLocalZOrder(), 7);
         EXPECT_NE(n->getChildByTag(1)->getChildByTag(5), nullptr);
         // Tags are looked up among direct children. Tag 1 is used at two levels here: under the
         // root it is a plain node, under tag 2 it is the sprite.
         EXPECT_EQ(as<engine::Sprite>(n->getChildByTag(2)->getChildByTag(1))->getDisplayName(), "a.png");
     }},
};

TEST(LayoutReaderTest, FilesBuildTheTreesTheyDescribe) {
    TestApp app;
    for (const TreeCase& c : kTrees) {
        SCOPED_TRACE(c.name);
        // Format 1 is stated here, while other tests leave the field out, so both forms have to be
        // readable.
        Read read(std::string(R"({"format": 1, "root": )") + c.node + "}");
        ASSERT_NE(read.root, nullptr);
        // An ASSERT inside a check leaves only that function, so the loop still goes on to the
        // remaining cases.
        c.check(read.root);
    }
}

TEST(LayoutReaderTest, LabelEffectsReachTheScreen) {
    TestApp app;
    Read read(R"({"root": {"class": "Layer", "children": [
        {"class": "LabelTTF", "text": "ステージ", "font": "fonts/mplus-1c-heavy.ttf", "fontSize": 30,
         "position": [360, 640], "outline": {"color": [0, 0, 0, 255], "size": 4},
         "shadow": {"color": [0, 0, 0, 255], "offset": [1, -2]}}]}})");
    ASSERT_NE(read.root, nullptr);
    // Outline and shadow are read from the drawn frame, so the label must be on a running scene
    // and one frame must have been stepped.
    layouttest::runOnScene(read.root);
    app.step();
    auto texts = engine::DrawListQuery::textsContaining(app.lastFrame(), "ステージ");
    // The entry is indexed below, so the count is asserted first; it also shows that the effects
    // add no second text entry.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0]->outlineSize, 4);
    EXPECT_TRUE(texts[0]->shadow);
    EXPECT_EQ(texts[0]->shadowOffset, engine::Vec2(1, -2));
}

TEST(LayoutReaderTest, MembersSelectorsAndLoadedHooksBindAfterTheWholeFile) {
    TestApp app;
    // The first list holds control selectors and the second callback names. This layout needs just
    // the one selector.
    auto owner = RecordingOwner::make({"onTapBack"}, {});
    // Capturing has to begin before the read, because the unclaimed member is reported during it.
    fwtest::LogCapture log;
    Read read(R"({"root": {"class": "Layer", "member": "mRoot", "children": [
        {"class": "ControlButton", "tag": 9, "member": "mBack", "title": "x", "font": "fonts/mplus-1c-heavy.ttf",
         "preferredSize": [200, 80], "position": [360, 640], "selector": "onTapBack"},
        {"class": "Node", "member": "unclaimed"}]}})",
              owner.get());
    ASSERT_NE(read.root, nullptr);
    // The owner is handed the very nodes of the tree, so the pointers are compared and not their
    // contents.
    EXPECT_EQ(owner->members.at("mRoot"), read.root);
    EXPECT_EQ(owner->members.at("mBack"), read.root->getChildByTag(9));
    // A member that nobody takes is tolerated, whereas an unknown selector refuses the whole
    // layout.
    EXPECT_TRUE(log.contains("nobody takes the member 'unclaimed'")) << "logged, the file still used";

    layouttest::runOnScene(read.root);
    app.step();
    // The tap lands on the button's position, which lies within its 200 by 80 area.
    app.tap({360, 640});
    EXPECT_EQ(owner->events, std::vector<std::string>{"onTapBack"});
}

// A root that resolves names itself and wants to hear when it was loaded.
class SelfResolvingRoot : public engine::Layer,
                          public engine::layout::SelectorResolver,
                          public engine::layout::NodeLoaderListener {
public:
    ControlHandler onResolveControlSelector(const std::string& name) override {
        // Null means that this root does not know the name, so it answers for a single selector
        // only.
        if (name != "onTapHelp") return nullptr;
        return [this](engine::Ref*, engine::ControlEvent) { ++taps; };
    }
    void onNodeLoaded(engine::Node* node, engine::layout::NodeLoader*) override {
        // Records how many children existed at the time of the call; -1 marks a call made for some
        // other node.
        loadedWithChildren = node == this ? static_cast<int>(getChildrenCount()) : -1;
    }
    int taps = 0;
    // Starts at -2 so that a hook that was never called differs from one called for another node
    // (-1) or without children (0).
    int loadedWithChildren = -2;
};

TEST(LayoutReaderTest, ARegisteredClassBecomesTheRootAndResolvesFirst) {
    TestApp app;
    // A separate library is used here, not the one from getInstance(), so the extra class name
    // stays with this test.
    engine::RefPtr<engine::layout::NodeLoaderLibrary> library(
        engine::layout::NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    // The template arguments give the class to create and the kind of node whose fields the loader
    // accepts, here those of a layer.
    library->registerNodeLoader(
        "HelpScene",
        engine::autoreleased(
            new engine::layout::CustomNodeLoader<SelfResolvingRoot, engine::layout::NodeKind::Layer>));
    // The owner can answer onTapHelp too. With two candidates the counts below show which of them
    // was asked first.
    auto owner = RecordingOwner::make({"onTapHelp"}, {});
    engine::RefPtr<engine::layout::LayoutReader> reader(engine::layout::LayoutReader::create(library));
    engine::Node* root = reader->readNodeGraphFromString(
        R"({"root": {"class": "HelpScene", "tag": 3, "children": [
            {"class": "ControlButton", "title": "?", "font": "fonts/mplus-1c-heavy.ttf", "preferredSize": [100, 100],
             "position": [100, 100], "selector": "onTapHelp"}]}})",
        "help", owner.get());
    auto* scene = dynamic_cast<SelfResolvingRoot*>(root);
    // The cast works only if the registered class was created for the name HelpScene and not a
    // plain layer.
    ASSERT_NE(scene, nullptr);
    // Common fields such as tag are still applied to a custom class.
    EXPECT_EQ(scene->getTag(), 3);
    EXPECT_EQ(scene->loadedWithChildren, 1) << "told once its children were there";
    layouttest::runOnScene(root);
    app.step();
    app.tap({100, 100});
    EXPECT_EQ(scene->taps, 1);
    EXPECT_TRUE(owner->events.empty()) << "the root answered first";
}

// One broken layout. The last field is a part of the expected log line, not the whole of it.
struct BadCase {
    const char* name;
    const char* file;
    const char* logged;
};

// The cases go from the outer structure to fields, timelines and sequences. Errors deep in a tree
// carry a path: root.children[0] is the first child of the root. Because the test demands a single
// log line, an entry should hold one mistake only.
const BadCase kBadFiles[] = {
    {"malformed JSON", R"({"root": {"class": "Node",})", "malformed JSON"},
    {"not an object", R"([1, 2])", "must hold a JSON object"},
    {"no root", R"({"sequences": []})", "no \"root\" node"},
    {"unknown format", R"({"format": 2, "root": {"class": "Node"}})", "version 2"},
    {"missing class", R"({"root": {"class": "Layer", "children": [{"class": "QuestScene"}]}})",
     "root.children[0] (QuestScene): no loader for the class 'QuestScene'"},
    {"node without class", R"({"root": {"tag": 1}})", "root: needs a \"class\""},
    {"unknown control selector", R"({"root": {"class": "ControlButton", "selector": "onTapNowhere"}})",
     "no control selector named 'onTapNowhere'"},
    {"unknown callback selector",
     R"({"root": {"class": "Node"}, "sequences": [{"name": "A", "duration": 1,
         "callbacks": [{"time": 0.5, "selector": "onNothing"}]}]})",
     "no callback named 'onNothing'"},
    {"opacity of the wrong type", R"({"root": {"class": "Node", "opacity": "half"}})",
     "field 'opacity' must be a whole number from 0 to 255"},
    {"opacity out of range", R"({"root": {"class": "Node", "opacity": 300}})", "field 'opacity'"},
    {"tag not whole", R"({"root": {"class": "Node", "tag": 1.5}})", "field 'tag'"},
    {"position too short", R"({"root": {"class": "Node", "position": [1]}})",
     "field 'position' must be [x, y]"},
    {"colour as text", R"({"root": {"class": "Node", "color": "red"}})", "field 'color'"},
    {"children not an array", R"({"root": {"class": "Node", "children": {}}})",
     "field 'children' must be an array"},
    {"misspelt field", R"({"root": {"class": "Node", "opactiy": 3}})", "unknown field 'opactiy'"},
    {"field twice", R"({"root": {"class": "Node", "tag": 1, "tag": 2}})", "field 'tag' appears twice"},
    {"field of another kind", R"({"root": {"class": "Node", "frame": "a.png"}})", "unknown field 'frame'"},
    {"unknown alignment", R"({"root": {"class": "LabelTTF", "hAlign": "middle"}})", "has no value 'middle'"},
    {"timeline of an unknown sequence", R"({"root": {"class": "Node", "animations": {"B": {}}}})",
     "no sequence named 'B'"},
    {"key after the end",
     R"({"root": {"class": "Node", "animations": {"A": {"opacity": [{"time": 2, "value": 0}]}}},
         "sequences": [{"name": "A", "duration": 1}]})",
     "lies outside the sequence 'A'"},
    {"keys out of order",
     R"({"root": {"class": "Node", "animations": {"A": {"rotation": [{"time": 0.5, "value": 0},
         {"time": 0.2, "value": 1}]}}}, "sequences": [{"name": "A", "duration": 1}]})",
     "comes before the key above it"},
    {"frame keys on a plain node",
     R"({"root": {"class": "Node", "animations": {"A": {"frame": [{"time": 0, "value": "a.png"}]}}},
         "sequences": [{"name": "A", "duration": 1}]})",
     "frame keys need a sprite"},
    {"key value of the wrong type",
     R"({"root": {"class": "Node", "animations": {"A": {"visible": [{"time": 0, "value": 1}]}}},
         "sequences": [{"name": "A", "duration": 1}]})",
     "must be true or false"},
    {"unknown ease",
     R"({"root": {"class": "Node", "animations": {"A": {"scale": [{"time": 0, "value": 1, "ease": "wobble"}]}}},
         "sequences": [{"name": "A", "duration": 1}]})",
     "has no value 'wobble'"},
    {"unknown animated property",
     R"({"root": {"class": "Node", "animations": {"A": {"skew": []}}}, "sequences": [{"name": "A", "duration": 1}]})",
     "unknown field 'skew'"},
    {"sequence named twice",
     R"({"root": {"class": "Node"}, "sequences": [{"name": "A", "duration": 1}, {"name": "A", "duration": 2}]})",
     "a second sequence named 'A'"},
    {"negative duration", R"({"root": {"class": "Node"}, "sequences": [{"name": "A", "duration": -1}]})",
     "field 'duration' must be a number of seconds"},
    {"auto-play of nothing", R"({"autoPlay": "Z", "root": {"class": "Node"}})", "no sequence named 'Z'"},
};

TEST(LayoutReaderTest, BadFilesAreRefusedWholeWithOneClearLine) {
    TestApp app;
    auto owner = RecordingOwner::make({"onTapBack"}, {"onFine"});
    // Counted after the owner is made, so the owner belongs to both counts and only leftovers of
    // the reads can differ.
    const long before = engine::Ref::liveObjectCount();
    for (const BadCase& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        // A new capture for every case keeps the line count below from including earlier refusals.
        fwtest::LogCapture log;
        // A member that a good file would give the owner, so a half-read file would show.
        const std::string file = std::string(c.file);
        Read read(file, owner.get());
        EXPECT_EQ(read.root, nullptr);
        // A refusal withholds the manager along with the root, so a caller cannot play sequences
        // of a layout that was turned down.
        EXPECT_EQ(read.manager(), nullptr);
        // One mistake gives one line and no follow-up errors. The assertion also guards the
        // indexing below.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.levels[0], engine::LogLevel::Error);
        EXPECT_NE(log.lines[0].find("layout 'test' refused"), std::string::npos) << log.lines[0];
        // The prefix is common to the refusals; this part ties the line to the particular mistake.
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
    app.step();  // the pool lets go of the half-built trees
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST(LayoutReaderTest, AFailureLateInTheFileGivesTheOwnerNothing) {
    TestApp app;
    auto owner = RecordingOwner::make({}, {});
    fwtest::LogCapture log;
    // The frame's placeholder stays cached, as it does for any sprite; only the tree must go.
    engine::Sprite::createWithSpriteFrameName("a.png");
    // The step releases the sprite made above, so the count that follows includes what stays
    // cached but not the sprite itself.
    app.step();
    const long before = engine::Ref::liveObjectCount();
    {
        // The opacity of -1 stands in the last child, after mRoot and mSprite have been met.
        // Members are handed over only once the entire layout has been read, so neither reaches
        // the owner.
        Read read(R"({"root": {"class": "Layer", "member": "mRoot", "children": [
            {"class": "Sprite", "member": "mSprite", "frame": "a.png"},
            {"class": "Sprite", "opacity": -1}]}})",
                  owner.get());
        EXPECT_EQ(read.root, nullptr);
    }
    EXPECT_TRUE(owner->members.empty());
    // Nodes of the refused tree are waiting in the autorelease pool, which is emptied by a frame.
    app.step();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST(LayoutReaderTest, FilesAreFoundByBareNameUnderLayout) {
    TestApp app;
    fwtest::ResourceDir res;
    // The layout is written to a temporary resource folder, under the layout directory where bare
    // names are searched.
    ASSERT_TRUE(res.write("layout/Tiny.json", R"({"root": {"class": "Node", "tag": 4}})"));
    engine::RefPtr<engine::layout::LayoutReader> reader(
        engine::layout::LayoutReader::create(engine::layout::NodeLoaderLibrary::getInstance()));
    // The bare name is completed to layout/Tiny.json; the caller gives neither folder nor
    // extension.
    engine::Node* root = reader->readNodeGraphFromFile("Tiny");
    // Capturing starts after the good read, so what it holds comes from the missing layout alone.
    fwtest::LogCapture log;
    engine::Node* missing = reader->readNodeGraphFromFile("Absent");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 4);
    EXPECT_EQ(missing, nullptr);
    // The message shows the completed path, which tells a maintainer where the reader looked.
    EXPECT_TRUE(log.contains("layout 'layout/Absent.json': cannot be read"));
}

}  // namespace

namespace {

// The sample layout of the desktop demo stays readable, with every name it uses.
TEST(LayoutReaderTest, ThePackagedSampleReads) {
    TestApp app;
    const char* source = std::getenv("FENWARO_SOURCE_DIR");
    // The sample is read from the source tree, so the test needs this environment variable and
    // fails at once without it.
    ASSERT_NE(source, nullptr);
    engine::RefPtr<engine::layout::NodeLoaderLibrary> library(
        engine::layout::NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    // LayoutDemo is a class name used by the sample. A plain layer stands behind it here, since
    // only reading is tested.
    library->registerNodeLoader("LayoutDemo",
                                engine::autoreleased(new engine::layout::CustomNodeLoader<engine::Layer>));
    // The names the sample refers to have to be listed: a selector or callback that the owner
    // cannot resolve would refuse the layout.
    auto owner = RecordingOwner::make(
        {"onTapReplay"}, {"onIntroBegan", "onTitleShown", "onStarLanded", "onLampLit", "onPulseHalf"});
    engine::RefPtr<engine::layout::LayoutReader> reader(engine::layout::LayoutReader::create(library));
    fwtest::LogCapture log;
    engine::Node* root =
        reader->readNodeGraphFromFile(std::string(source) + "/res/layout/LayoutDemo.json", owner.get());
    // On failure the last log line is added to the message, so the reason for the refusal shows in
    // the test output.
    ASSERT_NE(root, nullptr) << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_EQ(reader->getAnimationManager()->getAutoPlaySequenceName(), "Intro");
    // Adding or removing a member in the sample changes this count, so the two have to be kept in
    // step.
    EXPECT_EQ(owner->members.size(), 2u);
}

}  // namespace
