/*
 * Turns the JSON description of a node tree into live scene nodes. buildNode works depth first: it
 * finds a loader by class name, lets it create the node, reads the fields of its kind and then the
 * common ones, builds and attaches the children, and adds the node's keyframes to sequences the
 * animation manager already holds. One BuildContext travels through the whole recursion and
 * gathers what is left for later, such as the member names to bind. The field readers parse into
 * optionals, so an absent field leaves what the loader made. A failure goes into the shared errors
 * and comes back as false or null through the recursion.
 */
#include "engine/layout/NodeBuilder.h"

#include <array>
#include <optional>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace engine::layout::detail {

namespace {

// The root has depth 0 and the test is "greater than", so 65 levels (0 to 64) are built and a node
// at depth 65 is refused. This bounds the recursion of buildNode.
constexpr int kMaxDepth = 64;
// Slack in seconds for a key at the very end of its sequence: with a duration of 1, a key at
// 1.0000005 still passes.
constexpr double kTimeEpsilon = 1e-6;

// The count must equal the number of entries listed. A larger one would leave null name pointers,
// which pick would then compare with a string.
template <class T, std::size_t N>
using NameTable = std::array<std::pair<const char*, T>, N>;

constexpr NameTable<TextHAlign, 3> kHAligns{
    {{"left", TextHAlign::Left}, {"center", TextHAlign::Center}, {"right", TextHAlign::Right}}};
constexpr NameTable<TextVAlign, 3> kVAligns{
    {{"top", TextVAlign::Top}, {"center", TextVAlign::Center}, {"bottom", TextVAlign::Bottom}}};
constexpr NameTable<BlendMode, 2> kBlends{{{"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}}};
constexpr NameTable<ControlEvent, 8> kEvents{{
    {"touchDown", ControlEvent::TouchDown},
    {"touchDragInside", ControlEvent::TouchDragInside},
    {"touchDragOutside", ControlEvent::TouchDragOutside},
    {"touchDragEnter", ControlEvent::TouchDragEnter},
    {"touchDragExit", ControlEvent::TouchDragExit},
    {"touchUpInside", ControlEvent::TouchUpInside},
    {"touchUpOutside", ControlEvent::TouchUpOutside},
    {"touchCancel", ControlEvent::TouchCancel},
}};
// These names are the fields readAnimations looks for, and their order here is the order in which
// a node's tracks join a sequence.
constexpr NameTable<TrackProperty, 7> kProperties{{
    {"position", TrackProperty::Position},
    {"scale", TrackProperty::Scale},
    {"rotation", TrackProperty::Rotation},
    {"opacity", TrackProperty::Opacity},
    {"color", TrackProperty::Color},
    {"visible", TrackProperty::Visible},
    {"frame", TrackProperty::SpriteFrame},
}};
// "linear" and "instant" are missing on purpose: readTrack handles both before it looks here,
// since they are key types and not curves.
constexpr NameTable<EaseKind, 18> kEases{{
    {"easeIn", EaseKind::In},
    {"easeOut", EaseKind::Out},
    {"easeInOut", EaseKind::InOut},
    {"sineIn", EaseKind::SineIn},
    {"sineOut", EaseKind::SineOut},
    {"sineInOut", EaseKind::SineInOut},
    {"backIn", EaseKind::BackIn},
    {"backOut", EaseKind::BackOut},
    {"backInOut", EaseKind::BackInOut},
    {"elasticIn", EaseKind::ElasticIn},
    {"elasticOut", EaseKind::ElasticOut},
    {"elasticInOut", EaseKind::ElasticInOut},
    {"bounceIn", EaseKind::BounceIn},
    {"bounceOut", EaseKind::BounceOut},
    {"bounceInOut", EaseKind::BounceInOut},
    {"exponentialIn", EaseKind::ExponentialIn},
    {"exponentialOut", EaseKind::ExponentialOut},
    {"exponentialInOut", EaseKind::ExponentialInOut},
}};

// Looks a named value up; an absent field keeps `out`.
template <class T, std::size_t N>
bool pick(Fields& f, const char* field, const std::optional<std::string>& value, const NameTable<T, N>& table,
          T& out) {
    // Returning f.ok() instead of true passes on a failure of any earlier read, so a caller can
    // check all its reads so far with one pick, even when this field is absent.
    if (!value) return f.ok();
    for (const auto& [name, v] : table) {
        if (*value == name) {
            out = v;
            return f.ok();
        }
    }
    return f.failField(field, "has no value '" + *value + "'");
}

// Having neither field is fine and leaves the node without a new picture; only both together are
// refused, since each names a picture source.
bool readPicture(Fields& f, std::optional<std::string>& frame, std::optional<std::string>& file) {
    f.string("frame", frame);
    f.string("file", file);
    if (frame && file) return f.fail("has both \"frame\" and \"file\"");
    return f.ok();
}

bool readSprite(Sprite& sprite, Fields& f) {
    std::optional<std::string> frame, file, blend;
    std::optional<bool> flipX, flipY;
    f.boolean("flipX", flipX);
    f.boolean("flipY", flipY);
    f.string("blend", blend);
    // Starting from the current mode lets the setter below run unconditionally: without "blend" it
    // writes back the same value.
    BlendMode mode = sprite.getBlendMode();
    // Both calls end in f.ok(), so a wrong flip flag read above also stops here, before the sprite
    // is changed.
    if (!readPicture(f, frame, file) || !pick(f, "blend", blend, kBlends, mode)) return false;
    if (frame) sprite.setSpriteFrame(*frame);
    if (file) sprite.setTexture(*file);
    if (flipX) sprite.setFlippedX(*flipX);
    if (flipY) sprite.setFlippedY(*flipY);
    sprite.setBlendMode(mode);
    return true;
}

// "outline": {"color": [r, g, b, a], "size": n}; "shadow": {"color": [r, g, b, a], "offset": [x, y]}.
bool readTextEffects(Label& label, Fields& f) {
    if (const rapidjson::Value* v = f.take("outline")) {
        if (!v->IsObject()) return f.failField("outline", "must be an object");
        // The nested reader shares the error list but extends the path, so a message points at the
        // inner object.
        Fields o(*v, f.where() + ".outline", f.errors());
        std::optional<Color4B> color;
        std::optional<float> size;
        o.color4("color", color);
        o.number("size", size);
        if (!o.finish()) return false;
        // The size has no default, so an empty "outline" object fails, while 0 is accepted. The
        // colour falls back to opaque black.
        if (!size || *size < 0) return o.fail("needs a \"size\" of 0 or more");
        label.enableOutline(color.value_or(Color4B(0, 0, 0, 255)), *size);
    }
    if (const rapidjson::Value* v = f.take("shadow")) {
        if (!v->IsObject()) return f.failField("shadow", "must be an object");
        Fields s(*v, f.where() + ".shadow", f.errors());
        std::optional<Color4B> color;
        std::optional<Vec2> offset;
        s.color4("color", color);
        s.vec2("offset", offset);
        if (!s.finish()) return false;
        // Both parts are optional: an empty "shadow" object gives black at alpha 128 with the
        // offset (2, -2).
        label.enableShadow(color.value_or(Color4B(0, 0, 0, 128)), offset.value_or(Vec2(2, -2)));
    }
    return f.ok();
}

bool readLabel(Label& label, Fields& f) {
    std::optional<std::string> text, font, hAlign, vAlign;
    std::optional<float> fontSize;
    std::optional<Size> dimensions;
    f.string("text", text);
    f.string("font", font);
    f.number("fontSize", fontSize);
    f.size("dimensions", dimensions);
    f.string("hAlign", hAlign);
    f.string("vAlign", vAlign);
    // The current alignments are the fallback, because setAlignment takes both at once: a file
    // that gives just "hAlign" keeps the vertical one.
    TextHAlign h = label.getHorizontalAlignment();
    TextVAlign v = label.getVerticalAlignment();
    if (!pick(f, "hAlign", hAlign, kHAligns, h) || !pick(f, "vAlign", vAlign, kVAligns, v)) return false;
    if (fontSize && *fontSize <= 0) return f.failField("fontSize", "must be above 0");
    if (text) label.setString(*text);
    if (font) label.setFontFile(*font);
    if (fontSize) label.setFontSize(*fontSize);
    if (dimensions) label.setDimensions(dimensions->width, dimensions->height);
    label.setAlignment(h, v);
    // The effects are parsed after the setters have run, so a bad outline leaves a half-configured
    // label. buildNode then drops the whole node.
    return readTextEffects(label, f);
}

bool readBMFontLabel(LabelBMFont& label, Fields& f) {
    std::optional<std::string> text, fnt, align;
    std::optional<float> width;
    f.string("text", text);
    f.string("fnt", fnt);
    f.number("width", width);
    f.string("align", align);
    TextHAlign a = label.getAlignment();
    if (!pick(f, "align", align, kHAligns, a)) return false;
    if (width && *width < 0) return f.failField("width", "must not be negative");
    if (fnt) label.setFntFile(*fnt);
    if (text) label.setString(*text);
    if (width) label.setWidth(*width);
    label.setAlignment(a);
    return true;
}

bool readScale9(Scale9Sprite& sprite, Fields& f) {
    std::optional<std::string> frame, file;
    std::optional<Rect> insets;
    f.rect("capInsets", insets);
    if (!readPicture(f, frame, file)) return false;
    if (insets) sprite.setCapInsets(*insets);
    if (frame) sprite.setSpriteFrame(*frame);
    if (file) sprite.setTexture(*file);
    return true;
}

// Besides setting looks, this binds the touch handler, which is why it needs the context: the
// selector is looked up while the tree is still being built.
bool readButton(ControlButton& button, Fields& f, const BuildContext& context) {
    std::optional<std::string> title, font, background, highlighted, disabled, selector, event;
    std::optional<float> fontSize;
    std::optional<Color3B> titleColor, disabledColor;
    std::optional<Rect> insets;
    std::optional<Vec2> labelAnchor;
    std::optional<Size> preferred;
    std::optional<bool> enabled, zoom;
    f.string("title", title);
    f.string("font", font);
    f.number("fontSize", fontSize);
    f.color3("titleColor", titleColor);
    f.color3("titleColorDisabled", disabledColor);
    f.string("background", background);
    f.string("backgroundHighlighted", highlighted);
    f.string("backgroundDisabled", disabled);
    f.rect("capInsets", insets);
    f.vec2("labelAnchor", labelAnchor);
    f.size("preferredSize", preferred);
    f.boolean("enabled", enabled);
    f.boolean("zoomOnTouchDown", zoom);
    f.string("selector", selector);
    f.string("event", event);
    // A selector without an "event" fires on touchUpInside; an unknown event name fails in pick.
    ControlEvent on = ControlEvent::TouchUpInside;
    if (!pick(f, "event", event, kEvents, on)) return false;
    if (fontSize && *fontSize <= 0) return f.failField("fontSize", "must be above 0");
    if (event && !selector) return f.fail("has an \"event\" but no \"selector\"");

    if (selector) {
        // The root and the owner are asked right here, so a root that resolves selectors is called
        // before its children are all attached and before this build's members are bound.
        auto handler = context.resolveControl(*selector);
        // A name nobody resolves fails the whole layout instead of leaving a button that does
        // nothing.
        if (!handler) return f.fail("no control selector named '" + *selector + "'");
        button.addHandler(on, std::move(handler));
    }
    // Any one of the three fields creates a new title label and the others take defaults:
    // "fontSize": 30 alone gives an empty title at size 30, "title" alone gives size 24.
    if (title || font || fontSize) {
        button.setTitleLabelForState(
            Label::createWithTTF(title.value_or(""), font.value_or(""), fontSize.value_or(24)),
            ControlState::Normal);
    }
    // One set of insets serves all three backgrounds; without a background field it has no effect.
    const Rect capInsets = insets.value_or(Rect());
    const std::pair<const std::optional<std::string>*, ControlState> backgrounds[] = {
        {&background, ControlState::Normal},
        {&highlighted, ControlState::Highlighted},
        {&disabled, ControlState::Disabled},
    };
    // Here `frame` points at an optional: one dereference tests whether the field was given, two
    // yield the sprite frame name.
    for (const auto& [frame, state] : backgrounds)
        if (*frame)
            button.setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrameName(**frame, capInsets),
                                               state);
    if (titleColor) button.setTitleColorForState(*titleColor, ControlState::Normal);
    if (disabledColor) button.setTitleColorForState(*disabledColor, ControlState::Disabled);
    if (labelAnchor) button.setLabelAnchorPoint(*labelAnchor);
    if (preferred) button.setPreferredSize(*preferred);
    if (enabled) button.setEnabled(*enabled);
    if (zoom) button.setZoomOnTouchDown(*zoom);
    return true;
}

// The downcasts are unchecked. They hold because buildNode has already tested the node with
// isNodeOfKind against this same kind; any other caller must do so too.
bool readKindFields(Node* node, NodeKind kind, Fields& f, const BuildContext& context) {
    switch (kind) {
        case NodeKind::Node:
        case NodeKind::Layer:
        case NodeKind::LayerColor:
            // These kinds have no fields of their own; a layer's size, colour and opacity come
            // from readCommonFields.
            return true;
        case NodeKind::Sprite:
            return readSprite(*static_cast<Sprite*>(node), f);
        case NodeKind::LabelTTF:
            return readLabel(*static_cast<Label*>(node), f);
        case NodeKind::LabelBMFont:
            return readBMFontLabel(*static_cast<LabelBMFont*>(node), f);
        case NodeKind::Scale9Sprite:
            return readScale9(*static_cast<Scale9Sprite*>(node), f);
        case NodeKind::ControlButton:
            return readButton(*static_cast<ControlButton*>(node), f, context);
    }
    return true;
}

bool readCommonFields(Node* node, Fields& f) {
    std::optional<int> tag, z, opacity;
    std::optional<std::string> name;
    std::optional<Vec2> position, anchor, scale;
    std::optional<Size> size;
    std::optional<float> rotation;
    std::optional<bool> ignoreAnchor, visible;
    std::optional<Color3B> color;
    f.integer("tag", tag, -1, 1 << 30);
    f.integer("z", z, -(1 << 30), 1 << 30);
    f.string("name", name);
    f.vec2("position", position);
    f.size("size", size);
    f.vec2("anchor", anchor);
    f.boolean("ignoreAnchor", ignoreAnchor);
    f.scale("scale", scale);
    f.number("rotation", rotation);
    f.boolean("visible", visible);
    // The range check is what makes the narrowing cast to std::uint8_t below lossless.
    f.integer("opacity", opacity, 0, 255);
    f.color3("color", color);
    // One check covers all the reads above, so either every given field is applied or none is.
    if (!f.ok()) return false;
    if (tag) node->setTag(*tag);
    if (z) node->setLocalZOrder(*z);
    if (name) node->setName(*name);
    if (size) node->setContentSize(*size);
    if (anchor) node->setAnchorPoint(*anchor);
    if (ignoreAnchor) node->setIgnoreAnchorPointForPosition(*ignoreAnchor);
    if (position) node->setPosition(*position);
    if (scale) node->setScale(scale->x, scale->y);
    if (rotation) node->setRotation(*rotation);
    if (visible) node->setVisible(*visible);
    if (opacity) node->setOpacity(static_cast<std::uint8_t>(*opacity));
    if (color) node->setColor(*color);
    return true;
}

// Stores a JSON value in the members of the key that the property uses. It returns false without a
// message; readTrack words the error with valueShape, so a change to what is accepted here must be
// made there as well.
bool readKeyValue(const rapidjson::Value& v, TrackProperty property, Keyframe& key) {
    switch (property) {
        case TrackProperty::Position: {
            float f[2];
            if (!readFloats(v, f, 2)) return false;
            key.x = f[0], key.y = f[1];
            return true;
        }
        case TrackProperty::Scale: {
            Vec2 s;
            if (!readScale(v, s)) return false;
            key.x = s.x, key.y = s.y;
            return true;
        }
        case TrackProperty::Rotation:
            return readFloats(v, &key.x, 1);
        case TrackProperty::Opacity:
            // IsInt refuses fractions and also 128.0, which RapidJSON parses as a double.
            if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) return false;
            key.x = static_cast<float>(v.GetInt());
            return true;
        case TrackProperty::Color: {
            std::uint8_t c[3];
            if (!readColor(v, c, 3)) return false;
            key.x = c[0], key.y = c[1], key.z = c[2];
            return true;
        }
        case TrackProperty::Visible:
            if (!v.IsBool()) return false;
            key.flag = v.GetBool();
            return true;
        case TrackProperty::SpriteFrame:
            if (!v.IsString()) return false;
            // The explicit length keeps a name with an embedded null character whole. Whether such
            // a frame exists is not checked here.
            key.frame.assign(v.GetString(), v.GetStringLength());
            return true;
    }
    return false;
}

const char* valueShape(TrackProperty property) {
    switch (property) {
        case TrackProperty::Position:
            return "[x, y]";
        case TrackProperty::Scale:
            return "a number or [x, y]";
        case TrackProperty::Rotation:
            return "a number";
        case TrackProperty::Opacity:
            return "a whole number 0-255";
        case TrackProperty::Color:
            return "[r, g, b] of whole numbers 0-255";
        case TrackProperty::Visible:
            return "true or false";
        case TrackProperty::SpriteFrame:
            return "a frame name";
    }
    return "?";
}

// Fills `track` from a list of keys, and promises on success at least one key, times that never
// decrease and no time past the sequence's duration. On failure the track may be partly filled, so
// the caller must not store it.
bool readTrack(Node* node, bool isRoot, const AnimationSequence& sequence, TrackProperty property,
               const rapidjson::Value& list, const std::string& where, ReadErrors& errors, Track& track) {
    if (property == TrackProperty::SpriteFrame && !dynamic_cast<Sprite*>(node))
        return errors.fail(where, "frame keys need a sprite");
    if (!list.IsArray() || list.Empty()) return errors.fail(where, "must be a non-empty array of keys");
    track.node = node;
    // Holding the root would close a cycle from root to manager to sequence to track and back, and
    // none of them would be freed.
    if (!isRoot) track.hold = node;
    track.property = property;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!list[i].IsObject()) return errors.fail(at, "must be an object");
        Fields f(list[i], at, errors);
        std::optional<double> time;
        std::optional<float> parameter;
        std::optional<std::string> ease;
        f.seconds("time", time);
        f.string("ease", ease);
        f.number("easeParam", parameter);
        const rapidjson::Value* value = f.take("value");
        if (!f.finish()) return false;
        if (!time || !value) return f.fail("needs \"time\" and \"value\"");
        // The sequence's duration must therefore be set before nodes are built.
        if (*time > sequence.duration + kTimeEpsilon)
            return f.fail("time " + std::to_string(*time) + " lies outside the sequence '" + sequence.name +
                          "'");
        // Equal times are allowed, so keys at 0.5 and 0.5 make a jump, while 0.5 followed by 0.4
        // fails. There is no sorting: file order is kept.
        if (!track.keys.empty() && *time < track.keys.back().time)
            return f.fail("time " + std::to_string(*time) + " comes before the key above it");
        Keyframe key;
        key.time = *time;
        if (!readKeyValue(*value, property, key))
            return f.failField("value", std::string("must be ") + valueShape(property));
        // Without "ease", or with "linear", the key keeps its default Linear type, and "easeParam"
        // is then read but not used.
        if (ease && *ease == "instant") {
            key.ease.type = KeyEase::Type::Instant;
        } else if (ease && *ease != "linear") {
            key.ease.type = KeyEase::Type::Curve;
            if (!pick(f, "ease", ease, kEases, key.ease.kind)) return false;
            const bool elastic = key.ease.kind == EaseKind::ElasticIn ||
                                 key.ease.kind == EaseKind::ElasticOut ||
                                 key.ease.kind == EaseKind::ElasticInOut;
            // An elastic curve without "easeParam" gets 0.3 and any other curve 2.0, so
            // "elasticOut" ends with 0.3 and "easeIn" with 2.0. An explicit 0 is kept.
            key.ease.parameter = parameter.value_or(elastic ? 0.3f : 2.0f);
        }
        track.keys.push_back(std::move(key));
    }
    return true;
}

// "animations": {"SequenceName": {"position": [keys], ...}, ...}
bool readAnimations(Node* node, bool isRoot, const rapidjson::Value* animations, const std::string& where,
                    BuildContext& context) {
    if (!animations) return true;
    ReadErrors& errors = context.errors;
    if (!animations->IsObject()) return errors.fail(where + ".animations", "must be an object");
    for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        const std::string at = where + ".animations." + name;
        // Sequences are only looked up, never created, so they must be in the manager before the
        // node pass starts. Many nodes can add tracks to the same one.
        AnimationSequence* sequence = context.manager.findSequence(name);
        if (!sequence) return errors.fail(at, "no sequence named '" + name + "'");
        if (!it->value.IsObject()) return errors.fail(at, "must be an object of properties");
        Fields tracks(it->value, at, errors);
        // Walking the table instead of the JSON members makes the track order independent of the
        // file's order.
        for (const auto& [property, kind] : kProperties) {
            const rapidjson::Value* keys = tracks.take(property);
            if (!keys) continue;
            Track track;
            if (!readTrack(node, isRoot, *sequence, kind, *keys, at + "." + property, errors, track))
                return false;
            // Only a completely read track is added; tracks stored before a later failure stay in
            // the sequence.
            sequence->tracks.push_back(std::move(track));
        }
        if (!tracks.finish()) return false;
    }
    return true;
}

}  // namespace

// Asks the root first and the owner second, and stops at the first answer that tests true. The
// return type is deduced, so this definition has to stand before the three callers below.
template <class Interface, class Fn>
auto BuildContext::askRootThenOwner(Fn&& ask) const {
    // An owner that is also the root is asked once. Null entries need no test, since dynamic_cast
    // turns null into null and the loop skips them.
    Ref* targets[] = {root, owner == root ? nullptr : owner};
    // Value-initialised, so when nobody implements the interface the caller gets an empty handler
    // or false.
    decltype(ask(std::declval<Interface&>())) result{};
    for (Ref* target : targets) {
        if (auto* i = dynamic_cast<Interface*>(target)) {
            result = ask(*i);
            if (result) break;
        }
    }
    return result;
}

SelectorResolver::ControlHandler BuildContext::resolveControl(const std::string& name) const {
    return askRootThenOwner<SelectorResolver>(
        [&](SelectorResolver& r) { return r.onResolveControlSelector(name); });
}

SelectorResolver::CallFuncHandler BuildContext::resolveCallFunc(const std::string& name) const {
    return askRootThenOwner<SelectorResolver>(
        [&](SelectorResolver& r) { return r.onResolveCallFuncSelector(name); });
}

// False from the root passes the name on to the owner; true ends the search, so a member is
// accepted by one of them at most.
bool BuildContext::assignMember(const std::string& name, Node* node) const {
    return askRootThenOwner<MemberVariableAssigner>(
        [&](MemberVariableAssigner& a) { return a.onAssignMember(name, node); });
}

// The returned node is not owned by the caller: once the local RefPtr is gone, an unattached node
// lives only until the autorelease pool drains. After a null result, finished subtrees may have
// left entries in the context and the sequences, and nothing here removes them.
Node* buildNode(const rapidjson::Value& value, const std::string& where, BuildContext& context, int depth) {
    ReadErrors& errors = context.errors;
    if (depth > kMaxDepth) {
        errors.fail(where, "nodes nest deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    if (!value.IsObject()) {
        errors.fail(where, "a node must be an object");
        return nullptr;
    }

    Fields fields(value, where, errors);
    std::optional<std::string> className, member;
    fields.string("class", className);
    if (!fields.ok()) return nullptr;
    if (!className) {
        fields.fail("needs a \"class\"");
        return nullptr;
    }
    const std::string at = where + " (" + *className + ")";
    // Later messages about this node carry its class, as in "x.children[2] (Sprite)". Child paths
    // are built from the plain `where`, so class names do not pile up.
    fields.setWhere(at);
    NodeLoader* loader = context.library.getNodeLoader(*className);
    if (!loader) {
        fields.fail("no loader for the class '" + *className + "'");
        return nullptr;
    }
    // The RefPtr keeps the node alive while it is read, and releases it on each early return. The
    // kind test catches a custom loader whose getKind does not match what it creates.
    RefPtr<Node> node(loader->createNode());
    if (!node || !isNodeOfKind(node.get(), loader->getKind())) {
        fields.fail(std::string("the loader made no ") + getNodeKindName(loader->getKind()));
        return nullptr;
    }
    // Must come before any field is read, because a button in the tree, or the root itself if it
    // is one, resolves its selector through context.root.
    if (depth == 0) context.root = node.get();

    fields.string("member", member);
    // Kind fields go first, so an explicit "size" is set after the picture or text.
    if (!readKindFields(node.get(), loader->getKind(), fields, context) ||
        !readCommonFields(node.get(), fields))
        return nullptr;
    if (member && member->empty()) {
        fields.failField("member", "must not be empty");
        return nullptr;
    }

    if (const rapidjson::Value* children = fields.take("children")) {
        if (!children->IsArray()) {
            fields.failField("children", "must be an array");
            return nullptr;
        }
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            Node* child =
                buildNode((*children)[i], where + ".children[" + std::to_string(i) + "]", context, depth + 1);
            if (!child) return nullptr;
            // The child is complete by now, so its own "z" field already decides the order it is
            // added with.
            node->addChild(child, child->getLocalZOrder());
        }
    }
    // Runs after the children, so their tracks precede this node's in a shared sequence. Depth 0
    // marks the node whose track must not retain it.
    if (!readAnimations(node.get(), depth == 0, fields.take("animations"), at, context)) return nullptr;
    // The last use of `fields`, after every reader has taken its part.
    if (!fields.finish()) return nullptr;

    // Only recorded here, not assigned, and only once the node has been read without failure. Both
    // lists keep raw pointers, so they are valid only as long as the tree and the library live.
    if (member) context.members.emplace_back(*member, node.get());
    context.loaded.emplace_back(node.get(), loader);
    return node.get();
}

}  // namespace engine::layout::detail
