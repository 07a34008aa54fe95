#include <gtest/gtest.h>

#include <string>

#include "engine/testing/TestWorld.h"

namespace {

// Runs every test in a fresh world: process state reset and a writable directory of its own.
class WorldPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        engine::testing::TestWorld::begin(std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::testing::TestWorld::end(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorldPerTest);
    return RUN_ALL_TESTS();
}
