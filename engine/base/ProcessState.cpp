/*
 * Keeps a list of named reset functions and runs them newest first, so that process-wide state can
 * be returned to its start.
 */
#include "engine/base/ProcessState.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
std::vector<Entry>& entries() {
    // Built on first use, so static initialisers in other source files can register whatever the
    // initialisation order.
    static std::vector<Entry> list;
    return list;
}
}  // namespace

void ProcessState::registerReset(const std::string& name, std::function<void()> reset) {
    for (auto& e : entries()) {
        if (e.name == name) {
            // A replaced reset keeps its original place in the order.
            e.reset = std::move(reset);
            return;
        }
    }
    entries().push_back({name, std::move(reset)});
}

void ProcessState::resetAll() {
    // A copy: a reset may register another owner (first use of a singleton).
    const std::vector<Entry> list = entries();
    // Owners that register during this pass are first reset in the next one.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->reset) it->reset();
}

std::size_t ProcessState::registeredCount() {
    return entries().size();
}

}  // namespace engine
