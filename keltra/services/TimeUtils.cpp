#include "keltra/services/TimeUtils.h"

#include <cctype>
#include <climits>
#include <ctime>

#include "engine/base/Clock.h"

namespace Keltra {

namespace {

// One "%d" conversion: optional white space and sign, then digits; saturates instead of overflowing.
// False when no digit follows.
bool readInt(const char*& p, int& out) {
    const char* s = p;
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*s))) {
        if (v < INT_MAX) v = v * 10 + (*s - '0');
        ++s;
    }
    if (v > INT_MAX) v = INT_MAX;
    out = static_cast<int>(negative ? -v : v);
    p = s;
    return true;
}

}  // namespace

std::int32_t convertW3CTimeStringToMilliTime(const std::string& text, bool isUTC) {
    // year - month - day T hour : minute : second; reading stops at the first mismatch.
    int fields[6] = {0, 0, 0, 0, 0, 0};
    static constexpr char kSeparators[6] = {'-', '-', 'T', ':', ':', '\0'};
    const char* p = text.c_str();
    for (int i = 0; i < 6; ++i) {
        if (!readInt(p, fields[i])) break;
        if (i == 5 || *p != kSeparators[i]) break;
        ++p;
    }

    std::tm tm{};
    tm.tm_year = fields[0] < INT_MIN + 1900 ? INT_MIN : fields[0] - 1900;
    tm.tm_mon = fields[1] == INT_MIN ? INT_MIN : fields[1] - 1;
    tm.tm_mday = fields[2];
    tm.tm_hour = fields[3];
    tm.tm_min = fields[4];
    tm.tm_sec = fields[5];
    tm.tm_isdst = 0;
    // timegm leaves the process's time zone alone; the result is the same as converting with TZ empty.
    const std::time_t t = isUTC ? timegm(&tm) : std::mktime(&tm);
    const long long seconds = static_cast<long long>(t);
    if (seconds > INT32_MAX) return INT32_MAX;
    if (seconds < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(seconds);
}

std::int64_t getMilliTime() {
    return engine::clock().epochMilliseconds();
}

}  // namespace Keltra
