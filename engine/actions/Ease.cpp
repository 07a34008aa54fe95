/*
 * Maps linear progress onto easing curves and feeds the result to a wrapped action. easeProgress
 * is a pure function that picks the curve by kind. ActionEase forwards start and stop to its inner
 * action and passes each update through easeProgress, so the inner action sees reshaped progress
 * over the same duration.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas joined end to end. Since 7.5625 is 2.75 squared, the first reaches 1 at t = 1 /
// 2.75; the later ones are shifted to dip to 0.75, 0.9375 and 0.984375 and touch 1 where they
// meet.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t;
    // A quarter-period shift puts the sine at -1 when t reaches 1, so the curve ends on 1.
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
}  // namespace

float easeProgress(EaseKind kind, float t, float p) {
    constexpr float kBack = 1.70158f;
    switch (kind) {
        case EaseKind::In:
            return std::pow(t, p);
        case EaseKind::Out:
            return std::pow(t, 1 / p);
        case EaseKind::InOut:
            // Each half covers its own 0 to 1: with rate 2, t 0.25 gives 0.125 and t 0.75 gives
            // 0.875.
            t *= 2;
            return t < 1 ? 0.5f * std::pow(t, p) : 1.0f - 0.5f * std::pow(2 - t, p);
        case EaseKind::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case EaseKind::SineOut:
            return std::sin(t * kPi / 2);
        case EaseKind::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1);
        case EaseKind::BackIn:
            // Goes below 0 first: t 0.5 gives about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case EaseKind::BackOut:
            t -= 1;
            return t * t * ((kBack + 1) * t + kBack) + 1;
        case EaseKind::BackInOut: {
            const float s = kBack * 1.525f;
            t *= 2;
            if (t < 1) return t * t * ((s + 1) * t - s) / 2;
            t -= 2;
            return t * t * ((s + 1) * t + s) / 2 + 1;
        }
        case EaseKind::ElasticIn:
            // A period of zero or less falls back to a default, which also keeps the division by
            // period valid.
            return elasticIn(t, p > 0 ? p : 0.3f);
        case EaseKind::ElasticOut:
            return elasticOut(t, p > 0 ? p : 0.3f);
        case EaseKind::ElasticInOut: {
            const float period = p > 0 ? p : 0.45f;
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? 0.5f * elasticIn(t * 2, period) : 0.5f * elasticOut(t * 2 - 1, period) + 0.5f;
        }
        case EaseKind::BounceIn:
            // The in curve is the out curve turned around in both time and value.
            return 1 - bounceOut(1 - t);
        case EaseKind::BounceOut:
            return bounceOut(t);
        case EaseKind::BounceInOut:
            return t < 0.5f ? (1 - bounceOut(1 - t * 2)) * 0.5f : bounceOut(t * 2 - 1) * 0.5f + 0.5f;
        case EaseKind::ExponentialIn:
            // The formula alone would give 2^-10 at the start, not 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case EaseKind::ExponentialOut:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case EaseKind::ExponentialInOut:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 10 * (t * 2 - 1))
                            : 0.5f * (2 - std::pow(2.0f, -10 * (t * 2 - 1)));
    }
    return t;
}

ActionEase::ActionEase(EaseKind kind, ActionInterval* inner, float parameter)
    : ActionInterval(inner ? inner->getDuration() : 0), mKind(kind), mInner(inner), mParameter(parameter) {}

ActionEase* ActionEase::create(EaseKind kind, ActionInterval* inner, float parameter) {
    // Later calls use mInner without a check, so a null inner action is refused here.
    if (!inner) return nullptr;
    return autoreleased(new ActionEase(kind, inner, parameter));
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop() {
    mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so rounding cannot leave the inner action short of its final
    // state.
    mInner->update(t >= 1 ? 1.0f : easeProgress(mKind, t, mParameter));
}

}  // namespace engine
