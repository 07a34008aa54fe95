#pragma once

#include <functional>
#include <string>

namespace engine {

// Process-wide state (singletons, caches, guards) that a test can leave dirty. Each owner registers
// how to return to a fresh start; the test world (engine/testing/TestWorld, begun by the test main)
// and the test app run every reset before and after each test, in the reverse order of
// registration. Registrations at static initialisation come in link order, so a reset must not
// depend on another having run first.
class ProcessState {
public:
    // Registers once per name; a second call with the same name replaces the reset.
    static void registerReset(const std::string& name, std::function<void()> reset);
    static void resetAll();
    static std::size_t registeredCount();
};

// Registers a reset at static initialisation: `static engine::ResetOnTestStart r{"Name", &fn};` in
// the owner's .cpp, beside its getInstance.
struct ResetOnTestStart {
    ResetOnTestStart(const char* name, void (*reset)()) { ProcessState::registerReset(name, reset); }
};

}  // namespace engine
