#include "config/SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "core/utils/Class.h"
#include "platform/Sound.h"

namespace config {

using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::Class;

namespace {

struct Row {
    const char* fileName;
    const char* className;
    bool background;
};

// In registration order: the effects, then the music tracks.
constexpr Row ROWS[] = {
    {"automatch_1_01.mp3", "Sound_sounds_automatch_1_01", false},
    {"automatch_2_01.mp3", "Sound_sounds_automatch_2_01", false},
    {"automatch_3_01.mp3", "Sound_sounds_automatch_3_01", false},
    {"automatch_4_01.mp3", "Sound_sounds_automatch_4_01", false},
    {"automatch_5_01.mp3", "Sound_sounds_automatch_5_01", false},
    {"automatch_6_01.mp3", "Sound_sounds_automatch_6_01", false},
    {"automatch_7_01.mp3", "Sound_sounds_automatch_7_01", false},
    {"automatch_8_02.mp3", "Sound_sounds_automatch_8_02", false},
    {"button_03.mp3", "Sound_sounds_button_03", false},
    {"coffe_cup_intro_05.mp3", "Sound_sounds_coffe_cup_intro_05", false},
    {"countdown_tick_01.mp3", "Sound_sounds_countdown_tick_01", false},
    {"flying_item_01.mp3", "Sound_sounds_flying_item_01", false},
    {"flying_item_02.mp3", "Sound_sounds_flying_item_02", false},
    {"item_lands_on_board_09_03.mp3", "Sound_sounds_item_lands_on_board_09_03", false},
    {"match_3_01.mp3", "Sound_sounds_match_3_01", false},
    {"match_4_01.mp3", "Sound_sounds_match_4_01", false},
    {"match_5_01.mp3", "Sound_sounds_match_5_01", false},
    {"match_6_01.mp3", "Sound_sounds_match_6_01", false},
    {"no_more_coins_03.mp3", "Sound_sounds_no_more_coins_03", false},
    {"swap_invalid_01.mp3", "Sound_sounds_swap_invalid_01", false},
    {"tolvane_theme_02.mp3", "Sound_sounds_bg_tolvane_theme_02", true},
    {"level_complete_01.mp3", "Sound_sounds_level_complete_01", true},
    {"level_fail_02.mp3", "Sound_sounds_level_fail_02", true},
    {"level_tie_cue_01.mp3", "Sound_sounds_level_tie_cue_01", true},
};
constexpr std::size_t ROW_COUNT = std::size(ROWS);

constexpr int RATE = 44100;

void put(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A mono 16-bit WAV file of a sine tone with short ramps at both ends.
std::vector<unsigned char> tone(double hz, int ms) {
    const uint32_t frames = uint32_t(RATE) * uint32_t(ms) / 1000;
    std::vector<unsigned char> out;
    out.reserve(44 + 2 * frames);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(out, 36 + 2 * frames, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, RATE, 4);
    put(out, RATE * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(out, 2 * frames, 4);
    const double ramp = RATE * 0.005;
    for (uint32_t i = 0; i < frames; ++i) {
        const double edge = std::min({1.0, i / ramp, (frames - 1 - i) / ramp});
        const double s = 0.3 * edge * std::sin(2 * std::numbers::pi * hz * i / RATE);
        put(out, uint16_t(int16_t(std::lround(s * 32767))), 2);
    }
    return out;
}

// The bytes of a row, made once and kept for the run.
std::span<const unsigned char> bytesOf(std::size_t row) {
    static std::vector<unsigned char> made[ROW_COUNT];
    if (made[row].empty()) made[row] = tone(220 * std::pow(2.0, row / 12.0), ROWS[row].background ? 500 : 100);
    return made[row];
}

bool isSound(const Value& v) { return v.as<platform::Sound>() != nullptr; }

Ref<Object> table(bool background) {
    auto t = make<Object>();
    for (std::size_t i = 0; i < ROW_COUNT; ++i) {
        if (ROWS[i].background != background) continue;
        auto cls = make<Class>(ROWS[i].className, typeid(platform::Sound), &isSound,
                               [i](const std::vector<Value>&) { return Value(make<platform::Sound>(bytesOf(i))); });
        t->set(ROWS[i].fileName, cls);
    }
    return t;
}

}  // namespace

Ref<Object> SoundFiles::sound = table(false);
Ref<Object> SoundFiles::background = table(true);

}  // namespace config
