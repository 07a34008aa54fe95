// The desktop host: opens a window showing the 720 x 1280 design (or runs headless), feeds mouse and
// keys to the game as touches and the back key, and calls the application's lifecycle hooks.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "app/GameApplication.h"
#include "desktop/demos/Demos.h"
#include "engine/audio/sdl/SdlMixerAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BusyIndicatorOverlay.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/storage/Files.h"
#include "engine/ui/WebView.h"
#include "engine/ui/sdl/SdlTextInput.h"

#ifndef FENWARO_DEFAULT_RES_DIR
// Fallback for when the build defines no directory of its own; FENWARO_RES_DIR in the environment
// beats both.
#define FENWARO_DEFAULT_RES_DIR "res"
#endif

namespace {

// What the command line asks for. A negative frames or seconds means that no such limit was given,
// so 0 is a real limit. The default window is half the design size in each direction.
struct Options {
    bool headless = false;
    bool realtime = false;
    long frames = -1;
    double seconds = -1;
    std::string screenshot;
    std::string demo;
    int width = 360;
    int height = 640;
};

void usage() {
    std::puts(
        "usage: fenwaro [--headless] [--frames N | --seconds S] [--screenshot FILE.png] [--window WxH]\n"
        "  --headless     run without a display (also when no display is available)\n"
        "  --realtime     headless frames at the wall clock's pace, so network answers can arrive\n"
        "  --frames N     stop after N frames; --seconds S after S seconds of game time\n"
        "  --screenshot   write the last frame as a PNG when stopping\n"
        "  --window WxH   window size in pixels (default 360x640; env FENWARO_WINDOW_SIZE)\n"
        "  --demo NAME    open a screen for trying it by hand in place of the first scene");
    // fputs adds no line break, so the demo names follow on the same line; the empty puts at the
    // end closes it.
    std::fputs("  demos:", stdout);
    for (const auto& name : demos::names())
        std::printf(" %s", name.c_str());
    std::puts("");
}

// Reads a size such as 360x640. Both numbers must be there and above zero.
bool parseSize(const char* text, int& w, int& h) {
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

// Returns false on an unknown option, a missing value or a bad window size, which makes main print
// the usage and exit. The environment is read first so that --window can override it.
bool parse(int argc, char** argv, Options& o) {
    if (const char* env = std::getenv("FENWARO_WINDOW_SIZE")) parseSize(env, o.width, o.height);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. For --frames 60 at i = 1 it returns argv[2] and leaves i at 2. After the last
        // argument it returns null and i stays.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--realtime") {
            o.realtime = true;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v) return false;
            o.frames = std::strtol(v, nullptr, 10);
        } else if (arg == "--seconds") {
            const char* v = value();
            if (!v) return false;
            o.seconds = std::strtod(v, nullptr);
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v) return false;
            o.screenshot = v;
        } else if (arg == "--demo") {
            const char* v = value();
            if (!v) return false;
            o.demo = v;
        } else if (arg == "--window") {
            const char* v = value();
            if (!v || !parseSize(v, o.width, o.height)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// A variable that is set but empty counts as no display.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// Turns window pixels into design coordinates. It needs the director's view, which main sets
// before either loop starts.
engine::Vec2 toDesign(int x, int y) {
    return engine::Director::getInstance()->getView()->convertToDesign(static_cast<float>(x),
                                                                       static_cast<float>(y));
}

// Runs frames on virtual time as fast as they go; returns the number run.
long runHeadless(const Options& o, engine::HeadlessRenderer& renderer) {
    // Game time moves by exactly one step a frame, however long the drawing takes, so it does not
    // depend on the machine's speed.
    engine::VirtualClock clock;
    engine::setClock(&clock);
    auto* director = engine::Director::getInstance();
    director->setRenderer(&renderer);
    const double dt = director->getAnimationInterval();
    // A frame count wins over seconds, and without either the run stops at 600 frames. Adding 0.5
    // rounds to the nearest frame: at a step of 1/60, 2 seconds become 120.
    long limit = o.frames >= 0 ? o.frames : (o.seconds >= 0 ? static_cast<long>(o.seconds / dt + 0.5) : 600);
    long n = 0;
    auto next = std::chrono::steady_clock::now();
    for (; n < limit && !director->isEnded(); ++n) {
        // The clock moves before the frame is drawn, so the frame already sees its own time.
        clock.advance(dt);
        director->drawFrame(dt);
        if (o.realtime) {
            // Adds to a fixed schedule instead of sleeping a set time, so drawing time does not
            // pile up as drift. A late frame finds its time already past and does not sleep.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(dt));
            std::this_thread::sleep_until(next);
        }
    }
    return n;
}

// Runs the game in real time. A pass handles waiting input, measures the time since the last pass,
// draws, checks the limits and sleeps out the rest of the interval. It returns when the director
// has ended or a limit is reached.
void runWindow(const Options& o, engine::Renderer& renderer, GameApplication& app) {
    auto* director = engine::Director::getInstance();
    director->setRenderer(&renderer);
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
    auto last = Clock::now();
    const auto started = last;
    long frames = 0;
    // Keeps touches well formed: moves count only while the left button is held, and an end is
    // sent only after a begin.
    bool mouseDown = false;
    bool background = false;
    engine::SdlTextInput textInput;
    while (!director->isEnded()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The text input gets each event first. One that it handles goes no further, so a
            // Backspace it uses for editing is not also sent as the back key.
            if (textInput.handleEvent(e)) continue;
            auto* events = director->getEventDispatcher();
            using Phase = engine::EventDispatcher::TouchPhase;
            switch (e.type) {
                case SDL_QUIT:
                    director->end();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown = true;
                        events->queueTouch(Phase::Began, 0, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) events->queueTouch(Phase::Moved, 0, toDesign(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        events->queueTouch(Phase::Ended, 0, toDesign(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEWHEEL: {
                    int x = 0, y = 0;
                    // The pointer position is asked for separately, since the wheel fields read
                    // here give only the amount.
                    SDL_GetMouseState(&x, &y);
                    // SDL marks a reversed wheel as flipped; negating brings it back to the normal
                    // sense. One notch up is then 1 and scrolls by -40.
                    const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    engine::WebView::scrollWheelAt(toDesign(x, y), -40.0f * static_cast<float>(notches));
                    break;
                }
                case SDL_KEYUP:
                    // Keys are passed on at release, so holding one down does not repeat it.
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE)
                        events->queueKeyReleased(engine::KeyCode::Back);
                    if (e.key.keysym.sym == SDLK_SPACE) events->queueKeyReleased(engine::KeyCode::Space);
                    if (e.key.keysym.sym == SDLK_RETURN) events->queueKeyReleased(engine::KeyCode::Enter);
                    break;
                case SDL_WINDOWEVENT:
                    // The background flag pairs the two hooks: repeated focus events of one kind
                    // call the application once.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !background) {
                        background = true;
                        app.applicationDidEnterBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && background) {
                        background = false;
                        app.applicationWillEnterForeground();
                        // Set after the hook has run, so time spent in it is not charged to the
                        // game; the coming frame gets about one interval.
                        last = Clock::now() - std::chrono::duration_cast<Clock::duration>(interval);
                    }
                    break;
                default:
                    break;
            }
        }
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A gap of 0.3 seconds is replaced by one interval, while 0.2 seconds goes through as
        // measured.
        if (dt > 0.25) dt = interval.count();  // a stall (debugger, suspend) is not game time
        director->drawFrame(dt);
        ++frames;
        // The limits are tested after drawing, so at least one frame is drawn even with a limit of
        // 0.
        if (o.frames >= 0 && frames >= o.frames) break;
        // Measured on the steady clock from the start of the loop, stalls included.
        if (o.seconds >= 0 && std::chrono::duration<double>(now - started).count() >= o.seconds) break;
        // Counted from the start of this frame, so the time spent drawing is part of the interval
        // and a slow frame shortens the sleep.
        const auto next = now + std::chrono::duration_cast<Clock::duration>(interval);
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

// Exits with 2 for bad arguments or an unknown demo, 1 when launching fails or the screenshot
// cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    // Decided before any window is tried, so a machine without a display goes straight to the
    // headless path.
    if (!options.headless && !displayAvailable()) options.headless = true;

    const char* resDir = std::getenv("FENWARO_RES_DIR");
    engine::Files::getInstance().setResourceRoots(
        {std::string(resDir ? resDir : FENWARO_DEFAULT_RES_DIR) + "/"});
    engine::SpriteFrameCache::getInstance().loadPlaceholderSizes("placeholder_sizes.txt");
    engine::installDesktopHost();

    // The host creates the view; start-up keeps it.
    auto* director = engine::Director::getInstance();
    director->setView(engine::View::create("Fenwaro", {float(options.width), float(options.height)}));
    director->setNotificationNode(engine::BusyIndicatorOverlay::create());

    // Null exactly when the run is headless: a window that fails to open switches the option over.
    // The later uses of window depend on this.
    std::unique_ptr<engine::SdlRenderer> window;
    if (!options.headless) {
        window = engine::SdlRenderer::createWindow("Fenwaro", options.width, options.height);
        if (!window) {
            engine::log(engine::LogLevel::Warning, "no window could be opened; running headless");
            options.headless = true;
        }
    }

    // Sound in a window; headless runs keep the engine's recording audio.
    std::unique_ptr<engine::SdlMixerAudioEngine> audio;
    if (!options.headless) {
        audio = std::make_unique<engine::SdlMixerAudioEngine>();
        // The engine gets a bare pointer while main keeps ownership, so the instance must be
        // cleared before audio is destroyed.
        engine::AudioEngine::setInstance(audio.get());
    }

    // Declared after the window and the audio, so it is destroyed before them.
    GameApplication app;
    if (!app.applicationDidFinishLaunching()) return 1;
    // A demo is made after the launch has succeeded and takes the place of the scene that the
    // launch put up.
    if (!options.demo.empty()) {
        engine::Scene* scene = demos::create(options.demo);
        if (!scene) {
            std::fprintf(stderr, "unknown demo: %s\n", options.demo.c_str());
            usage();
            return 2;
        }
        director->replaceScene(scene);
    }

    // Lives out here, not inside runHeadless, because the screenshot reads its last frame after
    // the run.
    engine::HeadlessRenderer headless;
    if (options.headless) {
        const long n = runHeadless(options, headless);
        std::printf("ran %ld frames headless\n", n);
    } else {
        runWindow(options, *window, app);
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        bool saved = false;
        if (options.headless) {
            // A headless run has recorded its last frame but holds no pixels, so the frame is
            // drawn once by an offscreen SDL renderer at the window size. If that cannot be
            // created, the screenshot counts as failed.
            auto offscreen = engine::SdlRenderer::createOffscreen(options.width, options.height);
            if (offscreen) {
                offscreen->present(headless.lastFrame(), headless.lastFrameInfo());
                saved = offscreen->saveScreenshot(options.screenshot);
            }
        } else {
            saved = window->saveScreenshot(options.screenshot);
        }
        if (saved) {
            std::printf("screenshot written to %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "could not write %s\n", options.screenshot.c_str());
            // A failed screenshot changes the exit code but does not skip the teardown below.
            status = 1;
        }
    }
    // The director lets go first, while the renderer and the audio still exist. Its renderer
    // pointer is cleared next, since both renderers are locals that end with this function.
    director->reset();
    director->setRenderer(nullptr);
    engine::HttpClient::destroyInstance();  // joins the worker before static objects go
    engine::AudioEngine::setInstance(nullptr);
    return status;
}
