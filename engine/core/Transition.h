#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene that shows the change from the running scene to a new one over a duration. At the start the
// outgoing scene gets exit-transition-started and the incoming one enter; at the end the outgoing one
// exits (and is cleaned up unless it stays under a pushed scene) and the incoming one gets
// enter-transition-finished and becomes the running scene.
class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return mIn.get(); }
    Scene* getOutScene() const { return mOut.get(); }
    double getDuration() const { return mDuration; }
    double getElapsed() const { return mElapsed; }
    float getProgress() const;
    bool keepsOutScene() const { return mKeepOut; }

    // Director hooks.
    void begin(Scene* outgoing, bool keepOutgoing);
    void advanceTransition(double dt);
    void releaseScenes();

    void visit(DrawContext& context, const AffineTransform& parentTransform) override;
    void collectDrawOrder(std::vector<Node*>& out) override;
    void cleanup() override;

protected:
    bool initWithDuration(float duration, Scene* scene);
    virtual void drawScenes(DrawContext& context, const AffineTransform& parentTransform, float progress) = 0;

    RefPtr<Scene> mIn;
    RefPtr<Scene> mOut;
    double mDuration = 0;
    double mElapsed = 0;
    bool mKeepOut = false;
    bool mFinished = false;
};

// Fades the outgoing scene to a colour (black by default), then the incoming one in from it.
class TransitionFade final : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::black());

protected:
    void drawScenes(DrawContext& context, const AffineTransform& parentTransform, float progress) override;

private:
    bool initWithColor(float duration, Scene* scene, Color3B color);
    Color3B mColor;
};

// Fades the outgoing scene out over the incoming one.
class TransitionCrossFade final : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);

protected:
    void drawScenes(DrawContext& context, const AffineTransform& parentTransform, float progress) override;
};

}  // namespace engine
