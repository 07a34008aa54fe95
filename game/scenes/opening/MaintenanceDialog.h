#pragma once

#include <functional>

namespace engine {
class Node;
}

namespace Fenwaro::Scenes::Opening {

// The opening screens' maintenance question: "戻る" plays the tap sound and runs `back`; "確認する"
// opens the maintenance page in the browser and asks again `askAgainSeconds` later through `owner`'s
// scheduler, so the question goes when the screen does.
void showMaintenanceDialog(engine::Node* owner, float askAgainSeconds, std::function<void()> back);

}  // namespace Fenwaro::Scenes::Opening
