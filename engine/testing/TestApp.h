#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/null/NullAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

namespace engine::testing {

// A headless game for tests: virtual clock, 60 frames per second, a recording renderer and audio
// engine, a 720 x 1280 view, and input injected as a player would give it. Construct one per test; the
// destructor ends every scene and restores the real clock and audio. Process state and the writable
// directory are the test world's (TestWorld); the app resets the state again when it starts and ends.
class TestApp {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit TestApp(Size framePixels = {720, 1280});
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    // Runs frames of 1/60 s each.
    void step(int frames = 1);
    // Runs as many frames as fit in `seconds` (rounded to the nearest frame).
    void advance(double seconds);
    std::uint64_t frame() const;

    // Touches in design points; each call queues input and runs one frame to deliver it.
    void touchBegan(Vec2 p, int id = 0);
    void touchMoved(Vec2 p, int id = 0);
    void touchEnded(Vec2 p, int id = 0);
    void touchCancelled(Vec2 p, int id = 0);
    // Began and ended at one point, a frame apart.
    void tap(Vec2 p, int id = 0);
    // Presses at path[0], moves through the points evenly over `seconds` (one move per frame), releases
    // at the last point.
    void drag(const std::vector<Vec2>& path, double seconds, int id = 0, bool release = true);
    void back();

    // Steps frames until the condition holds, giving worker threads real time between frames. False
    // when `timeoutSeconds` of real time pass first.
    bool runUntil(const std::function<bool()>& condition, double timeoutSeconds = 10);

    // The running scene, or the incoming scene while a transition runs.
    Scene* scene() const;
    // A node reached from the scene by child tags, e.g. {1, 4} is the child tagged 4 of child 1.
    Node* find(std::initializer_list<int> tagPath) const;
    // Centre of a node in design space.
    static Vec2 centerOf(const Node* node);

    VirtualClock& clock() { return mClock; }
    HeadlessRenderer& renderer() { return mRenderer; }
    NullAudioEngine& audio() { return mAudio; }
    const NullAudioEngine& audio() const { return mAudio; }
    const DrawList& lastFrame() const { return mRenderer.lastFrame(); }
    // Quads of the last frame whose name is `name`.
    std::vector<const QuadCommand*> quadsNamed(const std::string& name) const;
    // Texts of the last frame, one string per text command (lines joined by '\n').
    std::vector<std::string> texts() const;

    // Writes the last frame as a PNG through the offscreen renderer.
    bool screenshot(const std::string& path) const;

    long liveObjectsAtStart() const { return mLiveAtStart; }

private:
    VirtualClock mClock;
    HeadlessRenderer mRenderer;
    NullAudioEngine mAudio;
    long mLiveAtStart = 0;
};

}  // namespace engine::testing
