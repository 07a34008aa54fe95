/*
 * Runs the change between two scenes over a duration and draws them while it lasts. begin() enters
 * the incoming scene, then advanceTransition() adds up time until the duration is reached and
 * calls finishTransition() on the director. When drawn, visit() turns the elapsed time into a
 * progress from 0 to 1 and hands it to the subclass's drawScenes(). mIn is set by
 * initWithDuration() and used unchecked in begin(), so a successful init must come first; mOut may
 * be null.
 */
#include "engine/core/Transition.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/DrawContext.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    mDuration = std::max(0.0f, duration);
    mIn = scene;
    return true;
}

float TransitionScene::getProgress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    if (mDuration <= 0) return 1;
    return static_cast<float>(std::clamp(mElapsed / mDuration, 0.0, 1.0));
}

void TransitionScene::begin(Scene* outgoing, bool keepOutgoing) {
    mOut = outgoing;
    mKeepOut = keepOutgoing;
    Node::onEnter();
    if (mOut) mOut->onExitTransitionDidStart();
    mIn->onEnter();
}

void TransitionScene::advanceTransition(double dt) {
    if (mFinished) return;
    mElapsed += dt;
    if (mElapsed + kTimeEpsilon >= mDuration) {
        // Set before the call, so a further advance cannot finish the transition twice.
        mFinished = true;
        Director::getInstance()->finishTransition(this);
    }
}

void TransitionScene::releaseScenes() {
    Node::onExit();
    mOut.reset();
    mIn.reset();
}

void TransitionScene::cleanup() {
    // Ended while still running (director reset): end both scenes properly.
    if (mOut && mOut->isRunning()) {
        mOut->onExit();
        // A kept scene stays under a pushed one, so it exits but is not cleaned up.
        if (!mKeepOut) mOut->cleanup();
    }
    if (mIn && mIn->isRunning()) {
        mIn->onExit();
        mIn->cleanup();
    }
    Scene::cleanup();
}

void TransitionScene::visit(DrawContext& context, const AffineTransform& parentTransform) {
    drawScenes(context, parentTransform, getProgress());
}

void TransitionScene::collectDrawOrder(std::vector<Node*>& out) {
    if (mOut) mOut->collectDrawOrder(out);
    if (mIn) mIn->collectDrawOrder(out);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return createWithInit<TransitionFade>(
        [&](TransitionFade& t) { return t.initWithColor(duration, scene, color); });
}

bool TransitionFade::initWithColor(float duration, Scene* scene, Color3B color) {
    mColor = color;
    return initWithDuration(duration, scene);
}

void TransitionFade::drawScenes(DrawContext& context, const AffineTransform& parentTransform,
                                float progress) {
    Scene* shown = progress < 0.5f ? mOut.get() : mIn.get();
    if (shown) shown->visit(context, parentTransform);
    // Cover peaks at progress 0.5, so the scenes swap behind the full colour. Progress 0.25 gives
    // cover 0.5 and alpha 128, as the 0.5 added below rounds to nearest.
    const float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    QuadCommand quad;
    quad.transform = parentTransform;
    quad.rect = Rect({0, 0}, Director::getInstance()->getWinSize());
    quad.color = Color4B(mColor, static_cast<std::uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255 + 0.5f));
    quad.name = "transition.fade";
    context.add(0, std::move(quad));
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return createWithInit<TransitionCrossFade>(
        [&](TransitionCrossFade& t) { return t.initWithDuration(duration, scene); });
}

void TransitionCrossFade::drawScenes(DrawContext& context, const AffineTransform& parentTransform,
                                     float progress) {
    if (mIn) mIn->visit(context, parentTransform);
    if (mOut) {
        const float saved = context.opacityMultiplier;
        // The incoming scene is already drawn beneath, without this fade. A multiplier of 0.8 at
        // progress 0.25 becomes 0.6, and is put back afterwards so later drawing is not faded.
        context.opacityMultiplier = saved * (1 - progress);
        mOut->visit(context, parentTransform);
        context.opacityMultiplier = saved;
    }
}

}  // namespace engine
