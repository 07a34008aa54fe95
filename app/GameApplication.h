#pragma once

#include "engine/core/Application.h"

// The application delegate: configures the view at start-up, creates the process-lifetime singletons,
// preloads the title and menu sounds and runs the first scene; pauses and resumes on background and
// foreground.
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
