// Speed of the primitives and of one KYMO-STA frame in the headless device,
// and the peak memory of a headless run of 10,000 frames.
#include "kymo.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The benchmark's folder, removed when it ends.
std::string folder;
void remove_folder() {
    std::filesystem::remove_all(folder);
}

// The benchmark's folder as the current one, with a driver file that names
// the headless device, with no trace and no frames written; unpaced unless
// fps is given.
void headless(const char *keys, int fps = 0) {
    if (folder.empty()) {
        char dir[] = "/tmp/kymo-bench-XXXXXX";
        if (!mkdtemp(dir))
            std::abort();
        folder = dir;
        std::atexit(remove_folder);
    }
    if (chdir(folder.c_str()) != 0)
        std::abort();
    FILE *f = std::fopen("VGA.DRV", "w");
    std::fprintf(f, "device = headless\nfps = %d\nkeys = %s\n", fps, keys);
    std::fclose(f);
}

// Runs KYMO-STA in the current folder and waits for it to end.
void run_program() {
    pid_t pid = fork();
    if (pid == 0) {
        execl(KYMO_STA, "KYMO-STA", (char *)nullptr);
        _exit(127);
    }
    int st;
    waitpid(pid, &st, 0);
}

void Line(benchmark::State &state) {
    setlinestyle(4, 0x01FF, 3);
    for (auto _ : state)
        line(20, 100, 620, 240);
}
BENCHMARK(Line);

void Bar(benchmark::State &state) {
    for (auto _ : state)
        bar(5, 65, 632, 295);
}
BENCHMARK(Bar);

void Text(benchmark::State &state) {
    for (auto _ : state)
        outtextxy(120, 275, "valna duljina");
}
BENCHMARK(Text);

// One frame: the key poll, both wave steps, the resultant, drawing and
// erasing the three strings, the flip and the erase bar.
void StandingWaveFrame(benchmark::State &state) {
    headless("@999999999 x");
    char ime[] = "KYMO-STA";
    char *argv[] = {ime, nullptr};
    kymo::InitVar(1, argv);
    kymo::InitGraphics();
    kymo::DrawText();
    kymo::pocni();
    for (int n = 0; n < 500; n++) // until the standing wave covers the string
        kymo::kadar();
    for (auto _ : state)
        kymo::kadar();
    state.counters["frames/s"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    closegraph();
}
BENCHMARK(StandingWaveFrame);

// The program itself, 10,000 frames headless: its peak resident memory.
void PeakMemoryOf10000Frames(benchmark::State &state) {
    for (auto _ : state) {
        headless("space @10001 esc");
        run_program();
    }
    rusage ru;
    getrusage(RUSAGE_CHILDREN, &ru);
    state.counters["peak_KiB"] = (double)ru.ru_maxrss;
}
BENCHMARK(PeakMemoryOf10000Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

// A whole run of KYMO-STA, 1,000 frames at 70 frames per second on the
// virtual clock, recorded as an animated GIF: the computing time it takes.
void RecordedRunOf1000Frames(benchmark::State &state) {
    for (auto _ : state) {
        headless("space @1001 esc\nrecord = run.gif", 70);
        run_program();
    }
}
BENCHMARK(RecordedRunOf1000Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
