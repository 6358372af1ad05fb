// Where the driver file is looked for: the current directory, the user's
// configuration folder, and the default installed with the programs.
#include "places.h"
#include "trace.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

bool absolute(const char *p) {
    return p && p[0] == '/';
}

#ifdef KYMO_INSTALLED_DRIVER
// The folder of the running program, without symbolic links; "" when the
// system does not say.
std::string program_folder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || n >= (ssize_t)sizeof buf || buf[0] != '/')
        return "";
    std::string exe(buf, (size_t)n);
    return exe.substr(0, exe.rfind('/'));
}
#endif

// Something is there under this name: a file, or a name that cannot be
// looked at (whose error reading it then reports).
bool there(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace

std::vector<std::string> driver_places() {
    std::vector<std::string> places = {"VGA.DRV"};
    const char *config = std::getenv("XDG_CONFIG_HOME"), *home = std::getenv("HOME");
    if (absolute(config))
        places.push_back(std::string(config) + "/kymo/VGA.DRV");
    else if (absolute(home))
        places.push_back(std::string(home) + "/.config/kymo/VGA.DRV");
#ifdef KYMO_INSTALLED_DRIVER
    // The installed default as a path from the folder the programs are
    // installed in, set by the build that installs them
    // ("../share/kymo/VGA.DRV"); a build that installs nothing has none.
    std::string dir = program_folder(), rel = KYMO_INSTALLED_DRIVER;
    if (!dir.empty()) {
        // The program's path has no links, so each ".." takes off a name.
        while (rel.compare(0, 3, "../") == 0) {
            rel.erase(0, 3);
            dir.erase(dir.empty() ? 0 : dir.rfind('/'));
        }
        places.push_back(dir + "/" + rel);
    }
#endif
    return places;
}

std::string find_driver(std::string &none) {
    std::vector<std::string> places = driver_places();
    none = "nema datoteke VGA.DRV";
    if (places.size() == 1)
        none += " u teku}em direktoriju";
    else
        none += ": ni u teku}em direktoriju";
    // The places come from the environment: shown safely, as the driver
    // file's own errors are.
    for (size_t i = 1; i < places.size(); i++)
        none += ", ni " + printable(places[i]);
    for (const std::string &p : places)
        if (there(p))
            return p;
    return "";
}

} // namespace layer
