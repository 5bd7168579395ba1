// Pixel costs of the software target at 1920x1080: a translucent plain colour, a translucent
// picture drawn at its size and scaled up, beside the copy of a frame (the floor: every pixel
// read and written once). Goal: blending at 0.5 ns a pixel or better.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backend/SoftwareDrawTarget.h"

using engine::DrawTarget;
using engine::SoftwareDrawTarget;

namespace {

constexpr int kW = 1920, kH = 1080;

void PerPixel(benchmark::State& state) {
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(kW) * kH,
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Corners of the rectangle [x0, x1) x [y0, y1), the whole picture mapped onto it.
void Quad(DrawTarget::Vertex (&v)[4], float x0, float y0, float x1, float y1, SDL_Color c) {
    v[0] = {{x0, y1}, {0, 1}, c};
    v[1] = {{x0, y0}, {0, 0}, c};
    v[2] = {{x1, y0}, {1, 0}, c};
    v[3] = {{x1, y1}, {1, 1}, c};
}

DrawTarget::Picture* Translucent(SoftwareDrawTarget& target, int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = (static_cast<std::uint32_t>(96 + (x + y) % 128) << 24) | 0x4080C0u;
    return target.CreatePicture(w, h, px.data(), w * 4);
}

void BM_FrameCopy(benchmark::State& state) {
    std::vector<std::uint32_t> a(static_cast<std::size_t>(kW) * kH, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
    PerPixel(state);
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond);

void BM_BlendPlainColour(benchmark::State& state) {
    SoftwareDrawTarget target(kW, kH);
    DrawTarget::Vertex v[4];
    Quad(v, 0, 0, kW, kH, {20, 30, 40, 128});
    for (auto _ : state) target.DrawQuad(nullptr, false, v);
    PerPixel(state);
}
BENCHMARK(BM_BlendPlainColour)->Unit(benchmark::kMillisecond);

// A translucent picture of range(0) pixels square over the whole frame: drawn at its size
// (1920: contiguous texels) or scaled up (700: a texture row over one or two pixel rows; 256:
// over four), texels gathered, under a tint when scaled.
void BM_BlendPicture(benchmark::State& state) {
    SoftwareDrawTarget target(kW, kH);
    const int size = static_cast<int>(state.range(0));
    auto* picture = size >= kW ? Translucent(target, kW, kH) : Translucent(target, size, size);
    DrawTarget::Vertex v[4];
    Quad(v, 0, 0, kW, kH, size >= kW ? SDL_Color{255, 255, 255, 255} : SDL_Color{255, 230, 200, 230});
    for (auto _ : state) target.DrawQuad(picture, false, v);
    target.DestroyPicture(picture);
    PerPixel(state);
}
BENCHMARK(BM_BlendPicture)->Arg(kW)->Arg(700)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
