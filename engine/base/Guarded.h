#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

// Runs `work`; an exception it throws is logged with where it came from (`origin()` is only asked
// then) and goes no further, so one faulty callback cannot end the frame loop. True when `work`
// returned normally.
template <class Work, class Origin>
bool runGuarded(Work&& work, Origin&& origin) noexcept {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& e) {
        log(LogLevel::Error, std::string(origin()) + " threw: " + e.what());
    } catch (...) {
        log(LogLevel::Error, std::string(origin()) + " threw a non-standard exception");
    }
    return false;
}

}  // namespace engine
