// Input from outside the program, as the main thread pays for it:
//
//  - ReadRecord/N: reading a record of N keys (the store's record text).
//    The reading is linear: the complexity fit should say O(N), and the
//    time per key stay flat from 1,000 to 100,000 keys.
//  - PictureHandOver: the main thread's share of a downloaded 512 x 512
//    PNG through the image store: taking the reply and handing it to the
//    picture worker, then taking the finished bitmap and calling the
//    waiter (the worker's decoding is not timed). PictureDecodeOnMain
//    decodes the same file on the calling thread, which is what the main
//    thread paid before, as the baseline of the same run.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "config/ArtData.h"
#include "core/ImageData.h"
#include "core/types/Function.h"
#include "core/utils/JsonUtils.h"
#include "platform/MainQueue.h"
#include "platform/PictureDecoder.h"
#include "platform/headless/HeadlessHttp.h"

namespace {

std::string recordText(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i) text += ',';
        text += "\"key" + std::to_string(i) + "\":\"" + std::to_string(i * 7) + "\"";
    }
    return text + "}";
}

void ReadRecord(benchmark::State& state) {
    const std::string text = recordText(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(core::utils::JsonUtils::jsonDecode(text));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(ReadRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The 512 x 512 atlas's PNG file, as the art generator wrote it.
std::string picture() {
    std::ifstream in(std::string(TOL_ART_OUT) + "/ImageBitmap19.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PictureHandOver(benchmark::State& state) {
    const std::string bytes = picture();
    platform::headless::HeadlessHttp http;
    auto* previous = platform::Http::install(&http);
    auto& queue = platform::MainQueue::instance();
    int arrived = 0;
    auto waiter = core::types::Function::of([&](const std::vector<core::types::Value>&) {
        ++arrived;
        return core::types::Value();
    });
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string url = "http://127.0.0.1/p" + std::to_string(n++) + ".png";
        http.reply(url, bytes);
        core::ImageData::loadExternImage(url, waiter);
        const int before = arrived;
        state.ResumeTiming();
        queue.drain();  // the reply: handed to the worker
        state.PauseTiming();
        while (queue.size() == 0) queue.wait(std::chrono::milliseconds(50));
        state.ResumeTiming();
        queue.drain();  // the finished bitmap: stored, the waiter called
        state.PauseTiming();
        if (arrived != before + 1) state.SkipWithError("the picture did not arrive");
        if (n % 64 == 0) core::ImageData::resetStatics();
        state.ResumeTiming();
    }
    core::ImageData::resetStatics();
    platform::Http::install(previous);
}
BENCHMARK(PictureHandOver)->Unit(benchmark::kMicrosecond);

void PictureDecodeOnMain(benchmark::State& state) {
    const std::string bytes = picture();
    for (auto _ : state) {
        std::string why;
        benchmark::DoNotOptimize(platform::PictureDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                  bytes.size(), {}, why));
    }
}
BENCHMARK(PictureDecodeOnMain)->Unit(benchmark::kMicrosecond);

}  // namespace
