#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Ease.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine::layout {

// The data of a layout file's named sequences, as the reader builds them and the animation manager plays
// them.

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, SpriteFrame };

// How a key moves on to the next one.
struct KeyEase {
    enum class Type { Linear, Instant, Curve };
    Type type = Type::Linear;
    EaseKind kind = EaseKind::In;
    float parameter = 0;

    float apply(float t) const;
};

// One key: the value at `time` (seconds from the sequence's start). Numbers use x, y, z as the property
// needs (position x y, scale x y, rotation x, opacity x, colour x y z); `flag` is the visibility and
// `frame` the sprite frame name.
struct Keyframe {
    double time = 0;
    float x = 0, y = 0, z = 0;
    bool flag = false;
    std::string frame;
    KeyEase ease;
};

// The keys of one property of one node, in time order. The root is not retained (it holds the manager);
// other nodes are, so a node the game removes stays safe to animate.
struct Track {
    Node* node = nullptr;
    RefPtr<Node> hold;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;
};

struct CallbackKey {
    double time = 0;
    std::string selector;
    std::function<void(Node*)> handler;
};

// A named sequence: tracks over its duration and callbacks in time order (file order at equal times).
struct AnimationSequence {
    std::string name;
    double duration = 0;
    std::vector<Track> tracks;
    std::vector<CallbackKey> callbacks;
};

}  // namespace engine::layout
