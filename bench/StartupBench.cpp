// Start-up: the program from its start to the end of its first frame (headless, a small scene
// of texts), as a whole process, beside the floor: this benchmark program (linked to the same
// libraries and the same engine, game included) started only to exit at once. The game's own
// shipped scene is measured too; its assets are outside the start-up goal (10 ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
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
        }
    }
    c.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&files);
    return c;
}

std::filesystem::path Self() { return std::filesystem::read_symlink("/proc/self/exe"); }
std::string App() { return (Self().parent_path().parent_path() / "app" / "fortune-shop").string(); }

void Measure(benchmark::State& state, std::vector<std::string> args) {
    Cost sum, floor;
    for (auto _ : state) {
        Cost f = Run({Self().string(), "--exit"});
        Cost c = Run(args);
        if (!c.ok || !f.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        sum.wallMs += c.wallMs;
        sum.cpuMs += c.cpuMs;
        floor.wallMs += f.wallMs;
        floor.cpuMs += f.cpuMs;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = sum.wallMs / n;
    state.counters["cpu_ms"] = sum.cpuMs / n;
    state.counters["floor_wall_ms"] = floor.wallMs / n;
    state.counters["floor_cpu_ms"] = floor.cpuMs / n;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    Measure(state, {App(), "--headless", "--frames", "1", "--scene", FS_BENCH_DATA "/Scenes/Startup.scene.json"});
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void BM_ShippedSceneFirstFrame(benchmark::State& state) {
    Measure(state, {App(), "--headless", "--frames", "1"});
}
BENCHMARK(BM_ShippedSceneFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--exit") == 0) return 0;  // the floor
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
