// A fuzz target's corpus replayed without libFuzzer: each file in the folders
// named on the command line is given to LLVMFuzzerTestOneInput once, which
// aborts on what it finds broken. So a build without clang, and the
// sanitizers' build, still check every seed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    int files = 0;
    for (int i = 1; i < argc; i++)
        for (const auto &e : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream f(e.path(), std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            std::printf("%s\n", e.path().c_str());
            LLVMFuzzerTestOneInput((const uint8_t *)data.data(), data.size());
            files++;
        }
    std::printf("%d inputs\n", files);
    return files > 0 ? 0 : 1;
}
