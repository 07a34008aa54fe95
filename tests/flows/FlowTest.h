#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "app/GameApplication.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/data/preferences/PreferenceManager.h"
#include "tests/flows/support/FreshInstall.h"
#include "tests/flows/support/ScriptedPlayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace flows {

// The game started as the phone starts it, on a fresh install against the local server, with one
// scripted player. The player's UUID and session never reach the log.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        // Missing art takes the room the desktop build gives it, so the screens lay out as a run does.
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        mApp.clock().setEpochMilliseconds(FreshInstall::kServerNow * 1000);
        // The game's draws (boards, refills, effects) from one seed, so a run plays alike every time.
        engine::setRandomDeviceSource([random = std::mt19937(20261227)]() mutable { return random(); });
        ASSERT_TRUE(mInstall.start());
    }
    void TearDown() override {
        const std::string uuid = prefs()->getUserUUID();
        if (!uuid.empty()) {
            EXPECT_TRUE(mLog.never(uuid)) << "the UUID is never logged";
        }
        const std::string session = prefs()->getSessionID();
        if (!session.empty()) {
            EXPECT_TRUE(mLog.never(session)) << "the session id is never logged";
        }
        if (std::getenv("FENWARO_FLOW_TRAIL")) std::cout << trail();
        mInstall.stop();
        engine::setRandomDeviceSource(nullptr);
    }

    void launch() { ASSERT_TRUE(mGame.applicationDidFinishLaunching()); }

    static Fenwaro::Data::Local::PreferenceManager* prefs() {
        return Fenwaro::Data::Local::PreferenceManager::getInstance();
    }
    int userId() const { return prefs()->getUserID(); }
    // One number of this player's record on the server; `sql` says "?" for the player's id.
    std::int64_t record(std::string sql) {
        const std::size_t at = sql.find('?');
        if (at != std::string::npos) sql.replace(at, 1, std::to_string(userId()));
        return mInstall.scalar(sql);
    }
    // What the player did, for a failure's message.
    std::string trail() const {
        std::string out = "player: " + mPlayer.error() + "\n";
        for (const std::string& step : mPlayer.trail())
            out += "  " + step + "\n";
        return out;
    }

    // The app first: it resets the process state, the log sink included, which the capture then takes.
    engine::testing::TestApp mApp;
    fwtest::LogCapture mLog;
    fwtest::TempDir mDir{"fw-flow"};
    // The server's players on disk, outside the game's folder, so a server started again finds them.
    fwtest::TempDir mServerDir{"fw-flow-server"};
    FreshInstall mInstall{{.writableDir = mDir.dir(), .database = mServerDir.dir() / "players.sqlite"}};
    GameApplication mGame;
    ScriptedPlayer mPlayer{mApp};
};

}  // namespace flows
