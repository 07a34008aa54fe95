/*
 * Drives the engine's Director frame by frame on virtual time. The constructor installs this
 * object's clock, renderer and audio engine globally and the destructor takes them out, so only
 * one TestApp can be in use at a time. Input methods queue an event and call step(), which
 * advances the clock and draws a frame; the query methods then read the running scene or the last
 * frame's draw list.
 */
#include "engine/testing/TestApp.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/base/ProcessState.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

namespace {
Director* director() {
    return Director::getInstance();
}
using Phase = EventDispatcher::TouchPhase;
}  // namespace

TestApp::TestApp(Size framePixels) {
    ProcessState::resetAll();
    director()->reset();
    AutoreleasePool::getInstance().drain();
    // Counted after the director is reset and the pool is drained, so objects that were only
    // awaiting release do not enter the baseline.
    mLiveAtStart = Ref::liveObjectCount();
    setClock(&mClock);
    AudioEngine::setInstance(&mAudio);
    View* view = View::create("test", framePixels);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedHeight);
    director()->setView(view);
    director()->setRenderer(&mRenderer);
    director()->startAnimation();
}

TestApp::~TestApp() {
    // Scenes end and pending releases run while the virtual clock and audio engine are still
    // installed. The global pointers must be cleared in this body, because the members they point
    // to are destroyed right after it.
    director()->reset();
    director()->setRenderer(nullptr);
    director()->setView(nullptr);
    AutoreleasePool::getInstance().drain();
    AudioEngine::setInstance(nullptr);
    setClock(nullptr);
    ProcessState::resetAll();
}

void TestApp::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by the frame sees that frame's time.
        mClock.advance(kFrame);
        director()->drawFrame(kFrame);
    }
}

void TestApp::advance(double seconds) {
    // 0.5 s gives 30 frames; 0.005 s is 0.3 of a frame and runs none.
    step(static_cast<int>(std::lround(seconds / kFrame)));
}

std::uint64_t TestApp::frame() const {
    return director()->getTotalFrames();
}

void TestApp::touchBegan(Vec2 p, int id) {
    director()->getEventDispatcher()->queueTouch(Phase::Began, id, p);
    step();
}

void TestApp::touchMoved(Vec2 p, int id) {
    director()->getEventDispatcher()->queueTouch(Phase::Moved, id, p);
    step();
}

void TestApp::touchEnded(Vec2 p, int id) {
    director()->getEventDispatcher()->queueTouch(Phase::Ended, id, p);
    step();
}

void TestApp::touchCancelled(Vec2 p, int id) {
    director()->getEventDispatcher()->queueTouch(Phase::Cancelled, id, p);
    step();
}

void TestApp::tap(Vec2 p, int id) {
    touchBegan(p, id);
    touchEnded(p, id);
}

void TestApp::drag(const std::vector<Vec2>& path, double seconds, int id, bool release) {
    if (path.empty()) return;
    touchBegan(path.front(), id);
    // Total length decides where each frame's point lies, so the finger moves at an even speed.
    std::vector<float> cumulative{0};
    for (std::size_t i = 1; i < path.size(); ++i)
        cumulative.push_back(cumulative.back() + path[i].distance(path[i - 1]));
    const float total = cumulative.back();
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    std::size_t segment = 1;
    for (int f = 1; f <= frames; ++f) {
        const float target = total * static_cast<float>(f) / static_cast<float>(frames);
        // For points at x = 0, 30 and 40 over four frames the targets are 10, 20, 30 and 40. The
        // first three lie in segment 1; the last moves on to segment 2 and ends at 40. The bound
        // keeps `segment` on the last pair.
        while (segment + 1 < path.size() && cumulative[segment] < target)
            ++segment;
        Vec2 p = path.back();
        if (path.size() > 1 && total > 0) {
            const float span = cumulative[segment] - cumulative[segment - 1];
            // A repeated point makes a segment of zero length; t = 1 avoids dividing by it.
            const float t = span > 0 ? (target - cumulative[segment - 1]) / span : 1.0f;
            p = path[segment - 1] + (path[segment] - path[segment - 1]) * std::clamp(t, 0.0f, 1.0f);
        }
        touchMoved(p, id);
    }
    if (release) touchEnded(path.back(), id);
}

void TestApp::back() {
    director()->getEventDispatcher()->queueKeyReleased(KeyCode::Back);
    step();
}

bool TestApp::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition()) {
        // The condition is tested before the deadline, so one that already holds runs no frame and
        // one met by the last step still succeeds. Virtual time moves on by 1/60 s per round,
        // whatever the real time spent.
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Scene* TestApp::scene() const {
    Scene* running = director()->getRunningScene();
    if (auto* t = dynamic_cast<TransitionScene*>(running)) return t->getInScene();
    return running;
}

Node* TestApp::find(std::initializer_list<int> tagPath) const {
    // An empty path gives the scene itself; a missing scene or tag along the way gives null.
    Node* node = scene();
    for (int tag : tagPath) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

Vec2 TestApp::centerOf(const Node* node) {
    const Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::vector<const QuadCommand*> TestApp::quadsNamed(const std::string& name) const {
    // The pointers lead into the renderer's last draw list, so they are to be used before the next
    // step().
    std::vector<const QuadCommand*> out;
    for (const auto& c : lastFrame().commands)
        if (const auto* q = std::get_if<QuadCommand>(&c); q && q->name == name) out.push_back(q);
    return out;
}

std::vector<std::string> TestApp::texts() const {
    std::vector<std::string> out;
    for (const auto& c : lastFrame().commands) {
        if (const auto* t = std::get_if<TextCommand>(&c)) {
            std::string joined;
            for (std::size_t i = 0; i < t->layout.lines.size(); ++i) {
                if (i) joined += '\n';
                joined += t->layout.lines[i].text;
            }
            out.push_back(joined);
        }
    }
    return out;
}

bool TestApp::screenshot(const std::string& path) const {
    const FrameInfo& info = mRenderer.lastFrameInfo();
    // The recorded draw list is drawn again by an SDL renderer of the same pixel size; the result
    // is false when none can be made.
    auto offscreen = SdlRenderer::createOffscreen(static_cast<int>(info.framePixels.width),
                                                  static_cast<int>(info.framePixels.height));
    if (!offscreen) return false;
    offscreen->present(mRenderer.lastFrame(), info);
    return offscreen->saveScreenshot(path);
}

}  // namespace engine::testing
