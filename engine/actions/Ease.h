/*
 * Declares the easing curves and the action that applies one to another interval action. A caller
 * wraps an action through ActionEase::create or one of the inline helpers, which pick the kind and
 * pass the parameter on. The wrapper then drives the inner action, so the caller runs the wrapper
 * in its place.
 */
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// In kinds shape the start of the move, Out kinds mirror that at the end, and InOut kinds join
// both at the midpoint.
enum class EaseKind {
    In,
    Out,
    InOut,  // power curves with a rate
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,  // with a period
    BounceIn,
    BounceOut,
    BounceInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
};

// The eased progress for t in [0, 1]. `parameter` is the rate of the power curves and the period of the
// elastic ones.
float easeProgress(EaseKind kind, float t, float parameter);

// Reshapes the progress of an interval action.
class ActionEase final : public ActionInterval {
public:
    // Returns null for a null inner action. The default parameter of 0 makes the elastic kinds use
    // their built-in period; the sine, back, bounce and exponential kinds ignore it.
    static ActionEase* create(EaseKind kind, ActionInterval* inner, float parameter = 0);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInner() const { return mInner.get(); }

private:
    ActionEase(EaseKind kind, ActionInterval* inner, float parameter);
    EaseKind mKind;
    // Holds a reference, so the inner action lives at least as long as the wrapper.
    RefPtr<ActionInterval> mInner;
    float mParameter;
};

// Rate 1 leaves progress linear and a higher rate starts slower: rate 2 turns 0.5 into 0.25.
inline ActionEase* EaseIn(ActionInterval* a, float rate) {
    return ActionEase::create(EaseKind::In, a, rate);
}
inline ActionEase* EaseOut(ActionInterval* a, float rate) {
    return ActionEase::create(EaseKind::Out, a, rate);
}
inline ActionEase* EaseInOut(ActionInterval* a, float rate) {
    return ActionEase::create(EaseKind::InOut, a, rate);
}
inline ActionEase* EaseSineIn(ActionInterval* a) {
    return ActionEase::create(EaseKind::SineIn, a);
}
inline ActionEase* EaseSineOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::SineOut, a);
}
inline ActionEase* EaseSineInOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::SineInOut, a);
}
// The back and elastic curves leave the 0 to 1 range on the way, so the inner action must cope
// with progress below 0 or above 1.
inline ActionEase* EaseBackIn(ActionInterval* a) {
    return ActionEase::create(EaseKind::BackIn, a);
}
inline ActionEase* EaseBackOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::BackOut, a);
}
inline ActionEase* EaseBackInOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::BackInOut, a);
}
inline ActionEase* EaseElasticIn(ActionInterval* a, float period = 0.3f) {
    return ActionEase::create(EaseKind::ElasticIn, a, period);
}
inline ActionEase* EaseElasticOut(ActionInterval* a, float period = 0.3f) {
    return ActionEase::create(EaseKind::ElasticOut, a, period);
}
// Passes 0.3 explicitly, so easeProgress uses its own 0.45 only when the period given is zero or
// less.
inline ActionEase* EaseElasticInOut(ActionInterval* a, float period = 0.3f) {
    return ActionEase::create(EaseKind::ElasticInOut, a, period);
}
inline ActionEase* EaseBounceIn(ActionInterval* a) {
    return ActionEase::create(EaseKind::BounceIn, a);
}
inline ActionEase* EaseBounceOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::BounceOut, a);
}
inline ActionEase* EaseBounceInOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::BounceInOut, a);
}
inline ActionEase* EaseExponentialIn(ActionInterval* a) {
    return ActionEase::create(EaseKind::ExponentialIn, a);
}
inline ActionEase* EaseExponentialOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::ExponentialOut, a);
}
inline ActionEase* EaseExponentialInOut(ActionInterval* a) {
    return ActionEase::create(EaseKind::ExponentialInOut, a);
}

}  // namespace engine
