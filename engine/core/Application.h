#pragma once

namespace engine {

// The game's delegate, called by the host: once at start-up, and when the app leaves and regains the
// foreground.
class Application {
public:
    virtual ~Application() = default;
    // Before the first frame. False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
