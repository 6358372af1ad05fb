// The places the driver file is looked for, from the environment.
#include "harness.h"
#include "places.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void set(const char *name, const char *value) {
    value ? setenv(name, value, 1) : unsetenv(name);
}

TEST(DriverPlaces, TheUsersPlaceFollowsXdgConfigHomeThenHome) {
    struct {
        const char *config, *home; // nullptr: unset
        const char *user;          // nullptr: no user's place
    } cases[] = {
        {"/x/cfg", "/h", "/x/cfg/kymo/VGA.DRV"},
        {"/x/cfg", nullptr, "/x/cfg/kymo/VGA.DRV"},
        {nullptr, "/h", "/h/.config/kymo/VGA.DRV"},
        {"", "/h", "/h/.config/kymo/VGA.DRV"},
        {"cfg", "/h", "/h/.config/kymo/VGA.DRV"}, // not an absolute path: ignored
        {"./cfg", "/h", "/h/.config/kymo/VGA.DRV"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
        {"cfg", "h", nullptr},
    };
    for (auto &c : cases) {
        set("XDG_CONFIG_HOME", c.config);
        set("HOME", c.home);
        std::vector<std::string> places = layer::driver_places();
        size_t n = c.user ? 3 : 2;
        ASSERT_EQ(places.size(), n) << (c.config ? c.config : "-") << (c.home ? c.home : "-");
        EXPECT_EQ(places[0], "VGA.DRV");
        if (c.user) {
            EXPECT_EQ(places[1], c.user);
        }
        // The installed default: share/kymo beside the folder of this program.
        std::string def = places[n - 1];
        std::string exe = std::filesystem::canonical("/proc/self/exe").string();
        std::string top = exe.substr(0, exe.rfind('/'));
        top = top.substr(0, top.rfind('/'));
        EXPECT_EQ(def, top + "/share/kymo/VGA.DRV");
    }
}

TEST(DriverPlaces, TheFirstThatExistsIsRead) {
    std::string dir = temp_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    set("XDG_CONFIG_HOME", dir.c_str());
    std::string none, user = dir + "/kymo/VGA.DRV";
    std::vector<std::string> places = layer::driver_places();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(layer::find_driver(none), "");
    EXPECT_EQ(none,
              "nema datoteke VGA.DRV: ni u teku}em direktoriju, ni " + user + ", ni " + places[2]);
    std::filesystem::create_directory(dir + "/kymo");
    write_file(user, "");
    EXPECT_EQ(layer::find_driver(none), user);
    // A link to nothing is no file; a folder is something, which reading
    // then refuses.
    ASSERT_EQ(symlink("nowhere", "VGA.DRV"), 0);
    EXPECT_EQ(layer::find_driver(none), user);
    unlink("VGA.DRV");
    std::filesystem::create_directory("VGA.DRV");
    EXPECT_EQ(layer::find_driver(none), "VGA.DRV");
    ASSERT_EQ(chdir("/"), 0);
    // A place with a control character in it reaches the message as \xHH.
    set("XDG_CONFIG_HOME", (dir + "/\x1b[2J").c_str());
    EXPECT_EQ(layer::find_driver(none), "");
    EXPECT_EQ(none, "nema datoteke VGA.DRV: ni u teku}em direktoriju, ni " + dir +
                        "/\\x1b[2J/kymo/VGA.DRV, ni " + places[2]);
}

} // namespace
