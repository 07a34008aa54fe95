// Recordings for a person to page through: frames of a new player's runs written as PNG files while the
// scripted player plays them, into FENWARO_SCREENSHOT_DIR (else the test's writable folder).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/flows/FlowTest.h"
#include "tests/flows/support/FrameRecorder.h"
#include "tests/flows/support/Roads.h"

namespace {

namespace fs = std::filesystem;

// Every four seconds of game time: a frame takes a fifth of a second to write.
constexpr int kEveryFrames = 240;

class FirstRunRecordingTest : public flows::FlowTest {
protected:
    static fs::path folder(const std::string& name) {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
        const fs::path path = fs::path(dir ? dir : writable ? writable : ::testing::TempDir()) / name;
        std::error_code ignored;
        fs::remove_all(path, ignored);
        return path;
    }
    static void expectRecorded(const flows::FrameRecorder& recorder, int atLeast) {
        EXPECT_EQ(recorder.failed(), 0);
        EXPECT_GE(recorder.written(), atLeast);
        std::cout << "recorded " << recorder.written() << " frames in " << recorder.folder().string() << "\n";
    }
};

TEST_F(FirstRunRecordingTest, ANewPlayersFirstStageFromTheTerms) {
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    ASSERT_NO_FATAL_FAILURE(launch());
    flows::FrameRecorder recorder(mApp, folder("first_stage_run"), kEveryFrames);
    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    ASSERT_TRUE(mPlayer.settleMenu()) << trail();
    ASSERT_TRUE(flows::playFirstNormalStage(mPlayer)) << trail();
    expectRecorded(recorder, 10);
}

TEST_F(FirstRunRecordingTest, ANewPlayersTutorialFromTheTerms) {
    ASSERT_NO_FATAL_FAILURE(launch());
    flows::FrameRecorder recorder(mApp, folder("tutorial_run"), kEveryFrames);
    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    // The whole course, into the normal menu at home.
    ASSERT_TRUE(flows::playTutorial(mPlayer)) << trail();
    expectRecorded(recorder, 20);
}

}  // namespace
