// Scratch folders: removed after a test that passed, kept and named after one
// that failed; a suite's folder lasts to the end of the program. The tests of
// scratch_probe run in a child whose temporary folder is a fresh one.
#include "scratch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(Scratch, PassedTestsLeaveNothingFailedOnesAreKeptAndNamed) {
    struct Case {
        const char *filter;
        int status;                 // the probe's exit status
        size_t made;                // the folders it made
        std::vector<size_t> failed; // those of failed tests, by their place in made
    };
    const Case cases[] = {
        {"Probe.Passes", 0, 2, {}}, {"Probe.Fails", 1, 1, {0}}, {"Probe.IsSkipped", 0, 1, {}},
        {"Suite.*", 0, 1, {}},      {"Probe.*", 1, 4, {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        std::string tmp = temp_dir();
        std::string cmd =
            "TMPDIR='" + tmp + "' '" SCRATCH_PROBE "' --gtest_filter='" + c.filter + "' 2>&1";
        FILE *p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        int st = pclose(p);
        ASSERT_TRUE(WIFEXITED(st)) << out;
        EXPECT_EQ(WEXITSTATUS(st), c.status) << out;

        std::vector<std::string> made, kept, left;
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);) {
            if (l.rfind("made ", 0) == 0)
                made.push_back(l.substr(5));
            if (l.rfind("Scratch folder kept: ", 0) == 0)
                kept.push_back(l.substr(21));
        }
        for (const fs::directory_entry &e : fs::directory_iterator(tmp))
            left.push_back(e.path().string());
        std::sort(left.begin(), left.end());
        ASSERT_EQ(made.size(), c.made) << out;
        std::vector<std::string> failed;
        for (size_t k : c.failed)
            failed.push_back(made[k]);
        EXPECT_EQ(left, failed) << out;
        EXPECT_EQ(kept, failed) << out;
        for (const std::string &dir : failed)
            EXPECT_TRUE(fs::exists(dir + "/f")) << dir;
    }
}

} // namespace
