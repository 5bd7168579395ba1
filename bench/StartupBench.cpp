// Start-up: the program from its start to the end of its first frame (headless, a small scene
// of texts), as a whole process, beside the floor: this benchmark program (linked to the same
// libraries and the same engine, game included) started only to exit at once (goal 10 ms).
// The shipped game is measured too: from its start to its title taking a click, with a fresh
// data folder (goal 200 ms and at most 150 MB resident; the process's peak is its size at the
// title, which it leaves at once). Whole processes: their exit is inside the figures.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMB = 0;
    bool ok = false;
};

Cost Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Cost c;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage use{};
        if (wait4(pid, &status, 0, &use) == pid) {
            c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
            c.cpuMs = ms(use.ru_utime) + ms(use.ru_stime);
            c.peakMB = static_cast<double>(use.ru_maxrss) / 1024.0;  // reported in KB
        }
    }
    c.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&files);
    return c;
}

std::filesystem::path Self() { return std::filesystem::read_symlink("/proc/self/exe"); }
std::string App() { return (Self().parent_path().parent_path() / "app" / "fortune-shop").string(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Medians: a pause of the machine lengthens a run, never shortens one, and moves a mean.
void Measure(benchmark::State& state, std::vector<std::string> args, double goalMs,
             const std::function<void()>& beforeRun = {}) {
    std::vector<double> wall, cpu, peak, floorWall, floorCpu;
    for (auto _ : state) {
        if (beforeRun) beforeRun();
        Cost f = Run({Self().string(), "--exit"});
        Cost c = Run(args);
        if (!c.ok || !f.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        wall.push_back(c.wallMs);
        cpu.push_back(c.cpuMs);
        peak.push_back(c.peakMB);
        floorWall.push_back(f.wallMs);
        floorCpu.push_back(f.cpuMs);
    }
    state.counters["wall_ms"] = Median(wall);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["goal_ms"] = goalMs;
    state.counters["peak_MB"] = Median(peak);
    state.counters["floor_wall_ms"] = Median(floorWall);
    state.counters["floor_cpu_ms"] = Median(floorCpu);
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    Measure(state, {App(), "--headless", "--frames", "1", "--scene", FS_BENCH_DATA "/Scenes/Startup.scene.json"}, 10);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void BM_ShippedTitleTakingInput(benchmark::State& state) {
    // A fresh data folder each run: no save or settings of an earlier run.
    auto data = std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
    Measure(state, {App(), "--headless", "--data-dir", data.string(), "--script", FS_BENCH_DATA "/Scripts/TitleTakesInput.e2e"},
            200, [&] { std::filesystem::remove_all(data); });
    state.counters["goal_peak_MB"] = 150;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ShippedTitleTakingInput)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--exit") == 0) return 0;  // the floor
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
