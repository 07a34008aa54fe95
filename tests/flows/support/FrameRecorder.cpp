/*
 * Saves the app's screen at a fixed frame interval by hooking an update into the engine's
 * scheduler for as long as the object lives.
 */
#include "tests/flows/support/FrameRecorder.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace flows {

FrameRecorder::FrameRecorder(engine::testing::TestApp& app, std::filesystem::path folder, int every)
    : mApp(app), mFolder(std::move(folder)), mEvery(every < 1 ? 1 : every) {
    std::error_code ignored;
    std::filesystem::create_directories(mFolder, ignored);
    // Runs before the frame is drawn, so what it writes is the frame before: the one on screen.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, [this](float) { onFrame(); });
}

FrameRecorder::~FrameRecorder() {
    // The scheduled lambda holds `this`, so it has to be removed before the members go.
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void FrameRecorder::onFrame() {
    const std::uint64_t frame = mApp.frame();
    // The constructor keeps mEvery at 1 or more, so the remainder is defined; 60 writes frames 60,
    // 120, 180.
    if (frame == 0 || frame % static_cast<std::uint64_t>(mEvery) != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
    if (mApp.screenshot((mFolder / name).string()))
        ++mWritten;
    else
        ++mFailed;
}

}  // namespace flows
