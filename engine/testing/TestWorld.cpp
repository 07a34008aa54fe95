/*
 * Gives each test a fresh directory and a reset process. begin() makes the directory, points the
 * environment variable at it and resets the registered state; end() resets again, deletes the
 * directory and puts the variable back. One static State links the two calls, so worlds cannot be
 * nested.
 */
#include "engine/testing/TestWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

namespace engine::testing {

namespace {
constexpr const char* kWritableVariable = "FENWARO_WRITABLE_DIR";

struct State {
    bool baseKnown = false;
    bool baseFromVariable = false;
    std::filesystem::path base;  // where sandboxes are made
    std::string sandbox;
};

State& state() {
    static State s;
    return s;
}

std::filesystem::path sandboxBase() {
    State& s = state();
    if (!s.baseKnown) {
        // Read once: afterwards the variable names the running test's sandbox.
        const char* dir = std::getenv(kWritableVariable);
        // An empty variable counts as unset.
        s.baseFromVariable = dir && *dir;
        s.base = s.baseFromVariable ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
        s.baseKnown = true;
    }
    return s.base;
}

// Test names become directory names; keep them to safe characters.
std::string safeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Works byte by byte: "load/é" gives "load___", as the accented letter is two bytes in
        // UTF-8.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += plain ? c : '_';
    }
    return out.substr(0, 80);
}
}  // namespace

void TestWorld::begin(const std::string& testName) {
    State& s = state();
    const std::filesystem::path base = sandboxBase();
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    std::string pattern = (base / (safeName(testName) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so two runs of one test name get different directories.
    if (::mkdtemp(pattern.data()) == nullptr) {
        log(LogLevel::Error, "TestWorld: cannot make a sandbox under " + base.string());
        std::abort();
    }
    s.sandbox = pattern + "/";
    ::setenv(kWritableVariable, s.sandbox.c_str(), 1);
    // Runs after the variable is set, so a reset that looks up the writable directory finds the
    // new sandbox.
    ProcessState::resetAll();
}

void TestWorld::end() {
    State& s = state();
    // Before the removal, while files that the state may still refer to exist.
    ProcessState::resetAll();
    if (!s.sandbox.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(s.sandbox, ec);
    }
    s.sandbox.clear();
    if (s.baseFromVariable) {
        ::setenv(kWritableVariable, s.base.c_str(), 1);
    } else {
        ::unsetenv(kWritableVariable);
    }
}

const std::string& TestWorld::sandbox() {
    return state().sandbox;
}

}  // namespace engine::testing
