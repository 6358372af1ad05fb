// Speed of the primitives and of one KYMO-STA frame in the headless device,
// of a page written as PNG, the peak memory of a headless run of 10,000
// frames, and KYMO-STA in a real window under Xvfb, which has no graphics
// card: its frames per second and the CPU it takes per frame, at scales 1 and
// 2 (and its memory at 25), and its pace over a minute at 70 and 35 frames a
// second.
#include "kymo.h"
#include "pages.h"
#include "png_file.h"
#include "xserver.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The benchmark's folder, removed when it ends.
std::string folder;
void remove_folder() {
    std::filesystem::remove_all(folder);
}

// The benchmark's folder as the current one, with a driver file that names
// the headless device, with no trace and no frames written and no limit
// that a benchmark reaches; unpaced unless fps is given.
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
    std::fprintf(f, "device = headless\nfps = %d\nlimit = 999999999\nkeys = %s\n", fps, keys);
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

// The page of a standing wave written as a PNG file, as the frames setting
// and Print Screen write it.
void PngOfAStandingWavePage(benchmark::State &state) {
    headless("@999999999 x");
    char ime[] = "KYMO-STA";
    char *argv[] = {ime, nullptr};
    kymo::InitVar(1, argv);
    kymo::InitGraphics();
    kymo::DrawText();
    kymo::pocni();
    for (int n = 0; n < 500; n++)
        kymo::kadar();
    long bytes = 0;
    for (auto _ : state) {
        FILE *f = std::fopen("page.png", "wb");
        layer::write_png(f, layer::page[layer::visual], layer::palette);
        bytes = std::ftell(f);
        std::fclose(f);
    }
    state.counters["bytes"] = (double)bytes;
    closegraph();
}
BENCHMARK(PngOfAStandingWavePage)->Unit(benchmark::kMillisecond);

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

// The CPU time a process has used so far, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t p = stat.rfind(')');
    if (p == std::string::npos)
        return 0;
    // After the name: state, then fields 4 to 13, then utime and stime.
    std::istringstream in(stat.substr(p + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; i++) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// The peak resident memory of a process that still runs, in MiB.
double peak_mib(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    double kib = 0;
    while (f >> key)
        if (key == "VmHWM:" && f >> kib)
            break;
    return kib / 1024;
}

// The pages shown so far, as the trace counts them.
long pages_shown(const std::string &trace) {
    std::ifstream f(trace);
    std::string line;
    long n = 0;
    while (std::getline(f, line))
        n += line.rfind("setvisualpage", 0) == 0;
    return n;
}

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// KYMO-STA in a window of the given scale on a 1280 x 1024 Xvfb, running for
// the given seconds after a second to settle: its pages per second, the CPU
// of its process per page and in cores, and its peak memory. Nothing is
// asserted.
void window_run(benchmark::State &state, int scale, int fps, int seconds) {
    if (!xserver::missing_tool().empty()) {
        state.SkipWithError("Xvfb or xdotool is missing");
        return;
    }
    std::string display = xserver::start(1280, 1024);
    char dir[] = "/tmp/kymo-bench-XXXXXX";
    if (display.empty() || !mkdtemp(dir)) {
        state.SkipWithError("no Xvfb");
        xserver::stop();
        return;
    }
    std::ofstream(std::string(dir) + "/VGA.DRV")
        << "device = window\nscale = " << scale << "\nfps = " << fps << "\ntrace = t.txt\n";
    std::string trace = std::string(dir) + "/t.txt";
    pid_t pid = xserver::run(KYMO_STA, dir, display);
    unsigned long win = xserver::find_window(display, "KYMO-STA");
    double rate = 0, ms = 0, cores = 0, peak = 0;
    if (win && xserver::send_keys(display, win, "space")) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (auto _ : state) {
            // The count is that of the end of the reading, when the times
            // are taken.
            long p0 = pages_shown(trace);
            double c0 = cpu_seconds(pid), t0 = seconds_now();
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            long p1 = pages_shown(trace);
            double c1 = cpu_seconds(pid), t1 = seconds_now();
            rate = (double)(p1 - p0) / (t1 - t0);
            ms = p1 > p0 ? (c1 - c0) * 1000 / (double)(p1 - p0) : 0;
            cores = (c1 - c0) / (t1 - t0);
        }
        peak = peak_mib(pid);
        xserver::send_keys(display, win, "Escape");
    } else {
        state.SkipWithError("no window");
    }
    xserver::wait_exit(pid, 10000);
    xserver::stop();
    std::filesystem::remove_all(dir);
    state.counters["frames/s"] = rate;
    state.counters["CPU_ms/frame"] = ms;
    state.counters["peak_MiB"] = peak;
    state.counters["cores"] = cores;
}

void WindowAtScale(benchmark::State &state) {
    window_run(state, (int)state.range(0), 70, 10);
}
// Scale 25, the largest window the desktop opens (16000 x 12000), mostly
// off the screen: its memory.
BENCHMARK(WindowAtScale)
    ->Arg(1)
    ->Arg(2)
    ->Arg(25)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// fps 70 and 35 for a minute: 70.0 and 35.0 pages a second when the machine
// keeps up.
void WindowPaceOverAMinute(benchmark::State &state) {
    window_run(state, 1, (int)state.range(0), 60);
}
BENCHMARK(WindowPaceOverAMinute)
    ->Arg(70)
    ->Arg(35)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
