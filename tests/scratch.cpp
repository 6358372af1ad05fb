// The scratch folders of scratch.h: the folders made in the test that runs
// and those made outside any test, and a GoogleTest listener that settles the
// first at each test's end and the others at the program's end.
#include "scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders made in the test that runs, and those made outside any test.
std::vector<std::string> made, outside;

// Removes a folder and all in it, even where a test took away the owner's
// rights to a folder inside (a read-only current directory, say).
void remove_folder(const std::string &dir) {
    std::error_code e, ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each folder is given its rights back before the walk goes into it.
    fs::recursive_directory_iterator it(dir, e), end;
    for (; !e && it != end; it.increment(e))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
}

void settle(std::vector<std::string> &dirs, bool failed) {
    for (const std::string &dir : dirs)
        if (failed)
            std::printf("Scratch folder kept: %s\n", dir.c_str());
        else
            remove_folder(dir);
    std::fflush(stdout);
    dirs.clear();
}

struct Settler : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &test) override {
        settle(made, test.result()->Failed());
    }
    void OnTestProgramEnd(const ::testing::UnitTest &unit) override {
        settle(outside, unit.Failed());
    }
};

// The listener is in place before main runs any test.
[[maybe_unused]] const bool listening =
    (::testing::UnitTest::GetInstance()->listeners().Append(new Settler), true);

} // namespace

std::string temp_dir() {
    const char *base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/kymo-test-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
        std::abort();
    bool in_test = ::testing::UnitTest::GetInstance()->current_test_info() != nullptr;
    (in_test ? made : outside).push_back(buf.data());
    return buf.data();
}
