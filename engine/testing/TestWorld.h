#pragma once

#include <string>

namespace engine::testing {

// The process as each test finds it: every registered reset run (ProcessState), and a writable
// directory of the test's own that is removed afterwards. The test runner's main begins one world
// before each test and ends it after, so no test resets a singleton by hand.
class TestWorld {
public:
    // Makes the sandbox under $FENWARO_WRITABLE_DIR (else the system's temporary directory), points
    // the default writable directory at it, then resets the process state.
    static void begin(const std::string& testName);
    // Resets the process state again and removes the sandbox.
    static void end();
    // The current test's writable directory (ends with '/'); empty outside a test.
    static const std::string& sandbox();
};

}  // namespace engine::testing
