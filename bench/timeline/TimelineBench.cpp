// Playing timelines: 200 attached clips of 40 frames each, all playing,
// stepped for 600 logic ticks (ten seconds of game time). Each clip has a
// picture that moves on every frame, one that stands in frames 0-19 and a
// text in frames 20-39, so every tick repositions nodes and every 20th
// frame makes and removes some. Counters: the time per tick, per clip and
// frame; with no back end (the model alone) and with the recording one.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/display/Clip.h"
#include "core/display/RecordingDisplayBackend.h"
#include "core/display/clip/clip_frame/FrameItemSprite.h"
#include "core/display/clip/clip_frame/FrameItemText.h"
#include "core/display/clip/clip_frame/Position.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"

namespace {

using core::display::Clip;
using core::display::clip::clip_frame::FrameItemSprite;
using core::display::clip::clip_frame::FrameItemText;
using core::display::clip::clip_frame::Position;
using core::events::Event;
using core::types::make;
using core::types::Ref;

constexpr int kClips = 200;
constexpr int kFrames = 40;
constexpr int kTicks = 600;

Ref<Clip> playingClip(int i) {
    auto c = Clip::create<Clip>();
    auto mover = make<FrameItemSprite>("mover", Clip::BLEND_MODE_NORMAL, 1);
    for (int f = 0; f < kFrames; ++f) mover->addPosition(f, make<Position>(f * 2.5, i, 0, 1, 1, 1, 2));
    auto first = make<FrameItemSprite>("first", Clip::BLEND_MODE_NORMAL, 2);
    first->addPosition(0, make<Position>(0, 0, 0, 1, 1, 1, 1));
    auto label = make<FrameItemText>("label", "normal", 100, 20, "x", 12, "0", "left", "", false, false, 0);
    label->addPosition(20, make<Position>(0, 0, 0, 1, 1, 0.5, 0));
    c->addInFrames(0, kFrames - 1, mover);
    c->addInFrames(0, 19, first);
    c->addInFrames(20, kFrames - 1, label);
    c->gotoAndPlay(i % kFrames);
    return c;
}

void run(benchmark::State& state) {
    const auto tick = make<Event>(Event::ANIMATION);
    auto root = Clip::create<Clip>();
    root->set_root(root.get());
    for (int i = 0; i < kClips; ++i) root->addChild(playingClip(i));
    for (auto _ : state) {
        for (int t = 0; t < kTicks; ++t) Event::event_dispatcher()->invoke(tick);
    }
    state.counters["per_tick"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTicks, benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
    state.counters["per_clip_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTicks * kClips,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    root->clear();
    Event::event_dispatcher()->clear();
}

void BM_PlayingClipsModelOnly(benchmark::State& state) {
    run(state);
}

void BM_PlayingClipsRecordingBackEnd(benchmark::State& state) {
    core::display::RecordingDisplayBackend backend;
    run(state);
}

}  // namespace

BENCHMARK(BM_PlayingClipsModelOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayingClipsRecordingBackEnd)->Unit(benchmark::kMillisecond);
