#pragma once

#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <variant>

namespace Fenwaro::Data {

// The parameters a type-shaped skill copy carries behind its fields, in the order its skill type gives
// them: each an integer or a float, at most three. The battle reads skills through these.
class SkillParameters {
public:
    using Parameter = std::variant<int, float>;
    static constexpr std::size_t kMaxCount = 3;

    void push(Parameter p) {
        if (mCount < kMaxCount) mValues[mCount++] = p;
    }
    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    const Parameter& operator[](std::size_t i) const { return mValues[i]; }

    bool isFloat(std::size_t i) const { return i < mCount && std::holds_alternative<float>(mValues[i]); }
    // The parameter as an integer (a float truncated) or as a float; 0 past the end.
    int getInt(std::size_t i) const {
        if (i >= mCount) return 0;
        if (const int* v = std::get_if<int>(&mValues[i])) return *v;
        const float f = std::get<float>(mValues[i]);
        if (std::isnan(f)) return 0;
        if (f <= -2147483648.0f) return INT_MIN;
        return f < 2147483648.0f ? static_cast<int>(f) : INT_MAX;
    }
    float getFloat(std::size_t i) const {
        if (i >= mCount) return 0;
        if (const float* v = std::get_if<float>(&mValues[i])) return *v;
        return static_cast<float>(std::get<int>(mValues[i]));
    }

    bool operator==(const SkillParameters& other) const {
        if (mCount != other.mCount) return false;
        for (std::size_t i = 0; i < mCount; ++i)
            if (mValues[i] != other.mValues[i]) return false;
        return true;
    }

private:
    std::array<Parameter, kMaxCount> mValues{};
    std::size_t mCount = 0;
};

}  // namespace Fenwaro::Data
