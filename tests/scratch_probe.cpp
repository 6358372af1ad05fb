// Tests for scratch_test to run in a child process: each makes scratch
// folders and writes their paths on the standard output; one fails on
// purpose.
#include "scratch.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string made() {
    std::string dir = temp_dir();
    std::printf("made %s\n", dir.c_str());
    return dir;
}

TEST(Probe, Passes) {
    // A folder inside that its owner may not write to, with a file in it.
    std::string dir = made();
    fs::create_directory(dir + "/ro");
    std::ofstream(dir + "/ro/f") << "x";
    chmod((dir + "/ro").c_str(), 0500);
    made();
}

TEST(Probe, Fails) {
    std::ofstream(made() + "/f") << "x";
    ADD_FAILURE() << "on purpose";
}

TEST(Probe, IsSkipped) {
    made();
    GTEST_SKIP();
}

// A folder made for a whole suite serves all its tests.
class Suite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { shared = made(); }
    static std::string shared;
};
std::string Suite::shared;

TEST_F(Suite, First) {
    EXPECT_TRUE(fs::is_directory(shared));
}
TEST_F(Suite, Second) {
    EXPECT_TRUE(fs::is_directory(shared));
}

} // namespace
