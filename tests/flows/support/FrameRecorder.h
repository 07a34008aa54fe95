#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/testing/TestApp.h"

namespace flows {

// Writes every `every`-th frame the app draws as a numbered PNG into a folder, for a person to page
// through afterwards (frame_000060.png, ...). Records from construction until destruction.
class FrameRecorder {
public:
    FrameRecorder(engine::testing::TestApp& app, std::filesystem::path folder, int every);
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    int written() const { return mWritten; }
    int failed() const { return mFailed; }
    const std::filesystem::path& folder() const { return mFolder; }

private:
    void onFrame();

    engine::testing::TestApp& mApp;
    std::filesystem::path mFolder;
    int mEvery;
    int mWritten = 0;
    int mFailed = 0;
};

}  // namespace flows
