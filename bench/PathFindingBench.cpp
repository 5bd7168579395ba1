// The grid searches on a 64 x 64 maze-like grid: every fourth column is a wall with one gap,
// so paths wind. No closed set bounds the work, so this watches how far the replacement rule
// and the cost limit keep it.
#include <benchmark/benchmark.h>

#include <vector>

#include "moxly/ZPathFinding.h"

namespace {

using moxly::ZPathFinding;
using engine::Vec3Int;

constexpr int N = 64;

bool Open(const Vec3Int& c) {
    if (c.x < 0 || c.y < 0 || c.x >= N || c.y >= N) return false;
    if (c.x % 4 != 3) return true;
    // The gap alternates between the top and the bottom row.
    return (c.x / 4) % 2 == 0 ? c.y == N - 1 : c.y == 0;
}

int Weight(const Vec3Int& c) { return 1 + (c.x * 7 + c.y * 3) % 3; }

void BM_AStarFirst(benchmark::State& state) {
    const bool eight = state.range(0) != 0;
    for (auto _ : state) {
        auto path = ZPathFinding::AStar({0, 0}, Open, {N - 1, N - 1}, 100000, Weight, false, eight);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_AStarFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AStarShortestOpenGrid(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto open = [size](const Vec3Int& c) { return c.x >= 0 && c.y >= 0 && c.x < size && c.y < size; };
    for (auto _ : state) {
        auto path = ZPathFinding::AStar({0, 0}, open, {size - 1, size - 1}, 4 * size, Weight, true, false);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_AStarShortestOpenGrid)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_FloodSearch(benchmark::State& state) {
    std::vector<ZPathFinding::CellPair> found;
    const std::vector<Vec3Int> starts = {{0, 0}, {N - 1, 0}};
    auto target = [](const Vec3Int& c) { return (c.x * 31 + c.y * 17) % 97 == 0; };
    for (auto _ : state) {
        ZPathFinding::FloodSearch(starts, Open, target, 1000, found, 1000);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FloodSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
