#include "game/data/quest/InterruptionDataPath.h"

#include <cstdlib>

namespace Fenwaro::InterruptionDataPath {

std::string getBFKey() {
    if (const char* v = std::getenv("FENWARO_INTERRUPTION_KEY"); v != nullptr && *v != '\0') return v;
    // The two pieces sit apart in the binary; the key exists only in the returned string.
    static constexpr char kHead[] = {'f', 'w', 'Q', 's', 't', 'I', 'd', 'p', '\0'};
    static constexpr char kTail[] = {'r', '7', 'K', 'm', '2', 'x', 'V', '\0'};
    std::string key;
    key.reserve(16);
    key.append(kHead).append(1, '_').append(kTail);
    return key;
}

}  // namespace Fenwaro::InterruptionDataPath
