// The lookups a render makes before its GPU passes: the colour gradient and the opacity ramp
// sampled 2048 times each, at positions i / 2047, into the arrays that become the two lookup
// textures. One benchmark iteration is one full 2048-sample lookup.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "Gradient.h"
#include "Ramp.h"

namespace {

constexpr int kSamples = 2048;

// Evenly spaced stops cycling through the three segment types and a few colours.
void BM_GradientLookup(benchmark::State& state) {
    const auto stops = static_cast<int>(state.range(0));
    Gradient gradient;
    gradient.Create();
    gradient.Keys().clear();
    for (int i = 0; i < stops; ++i) {
        const float position = static_cast<float>(i) / static_cast<float>(stops - 1);
        const auto type = static_cast<Gradient::KeyType>(i % 3);
        gradient.Keys()[position] = Gradient::Key{type, {position, 1.0f - position, (i % 5) * 0.25f, 1.0f}};
    }
    std::array<Gradient::Color, kSamples> texels;
    for (auto _ : state) {
        for (int i = 0; i < kSamples; ++i) {
            texels[i] = gradient.GetValueAt(static_cast<float>(i / 2047.0), nullptr);
        }
        benchmark::DoNotOptimize(texels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.SetLabel(std::to_string(stops) + " stops, time per 2048-sample lookup");
    gradient.Destroy();
}
BENCHMARK(BM_GradientLookup)->Arg(2)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// Five keys, rising and falling, under each interpolation.
void BM_RampLookup(benchmark::State& state) {
    const auto interpolation = static_cast<Ramp::InterpolationType>(state.range(0));
    Ramp ramp;
    ramp.Create(Ramp::kAll, 1.0f, 1.0f);
    ramp.interpolation = interpolation;
    ramp.Keys() = {{0.0f, 0.0f}, {0.2f, 0.9f}, {0.5f, 0.3f}, {0.8f, 1.0f}, {1.0f, 0.5f}};
    std::array<float, kSamples> texels;
    for (auto _ : state) {
        for (int i = 0; i < kSamples; ++i) {
            texels[i] = ramp.GetValueAt(static_cast<float>(i / 2047.0));
        }
        benchmark::DoNotOptimize(texels.data());
        benchmark::ClobberMemory();
    }
    static const char* const kNames[] = {"sin", "line", "step", "bezier"};
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.SetLabel(std::string(kNames[state.range(0)]) + ", time per 2048-sample lookup");
    ramp.Destroy();
}
BENCHMARK(BM_RampLookup)
    ->Arg(Ramp::kSin)
    ->Arg(Ramp::kLine)
    ->Arg(Ramp::kStep)
    ->Arg(Ramp::kBezier)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
