#pragma once

namespace engine {
class Node;
}

namespace Fenwaro::Scenes::Gacha {

// The shrine's light: its parts (children and grandchildren of the shrine node) start in silhouette and
// are lit at once when the thunder strikes.
class ShrineTintAnimRun {
public:
    static constexpr float kLightSeconds = 0.066f;

    // Tints every part black at once.
    static void init(engine::Node* shrine);
    // Tints every part back to white over kLightSeconds.
    static void run(engine::Node* shrine);
};

}  // namespace Fenwaro::Scenes::Gacha
