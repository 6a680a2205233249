// One atlas made ready to draw: unpacked from the embedded packed pixels
// (on one thread, and on as many as the image store uses) against its PNG
// file decoded by the desktop's picture decoder into the same premultiplied
// words, as the program did before. The intro's atlases: the splash (0) and
// the loader's sheet (11).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ArtData.h"
#include "platform/PackedPixels.h"
#include "platform/sdl/SdlBitmapDecoder.h"

namespace {

std::vector<unsigned char> pngOf(int atlas) {
    std::ifstream in(std::string(TOL_ART_OUT) + "/ImageBitmap" + std::to_string(atlas) + ".png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void atlas(benchmark::State& state) {
    const int a = int(state.range(0)), threads = int(state.range(1));
    const auto& sheet = config::ArtData::sheets()[a];
    const auto png = pngOf(a);
    platform::sdl::SdlBitmapDecoder decoder;
    double packed = 0, decoded = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(platform::PackedPixels::unpack({sheet.packed, sheet.size}, threads));
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(decoder.decode(png.data(), png.size()));
        auto t2 = std::chrono::steady_clock::now();
        packed += std::chrono::duration<double, std::milli>(t1 - t0).count();
        decoded += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["unpack_ms"] = packed / n;
    state.counters["png_ms"] = decoded / n;
    state.counters["ratio"] = packed / decoded;
}

}  // namespace

BENCHMARK(atlas)->Name("BM_AtlasUnpackAgainstPng")->Args({0, 1})->Args({0, 4})->Args({11, 1})->Args({11, 4})
    ->Unit(benchmark::kMillisecond)->MinTime(1);
