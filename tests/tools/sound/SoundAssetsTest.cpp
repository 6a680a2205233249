// The embedded sounds, measured: every row decodes, has the length and the
// loudness of its role, and the theme joins its end to its start without a
// click.

#include "config/SoundAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <cmath>
#include <string>
#include <vector>

#include "WavReader.h"

using config::SoundAsset;
using config::SoundAssets;
using tests::tools::sound::readWav;
using tests::tools::sound::WavData;

namespace {

enum class Role { effect, theme, result };

struct Row {
    const char* file;
    const char* className;
    Role role;
};

// The registry's rows, in registration order: effects, then background tracks.
const Row kRows[] = {
    {"automatch_1_01.mp3", "Sound_sounds_automatch_1_01", Role::effect},
    {"automatch_2_01.mp3", "Sound_sounds_automatch_2_01", Role::effect},
    {"automatch_3_01.mp3", "Sound_sounds_automatch_3_01", Role::effect},
    {"automatch_4_01.mp3", "Sound_sounds_automatch_4_01", Role::effect},
    {"automatch_5_01.mp3", "Sound_sounds_automatch_5_01", Role::effect},
    {"automatch_6_01.mp3", "Sound_sounds_automatch_6_01", Role::effect},
    {"automatch_7_01.mp3", "Sound_sounds_automatch_7_01", Role::effect},
    {"automatch_8_02.mp3", "Sound_sounds_automatch_8_02", Role::effect},
    {"button_03.mp3", "Sound_sounds_button_03", Role::effect},
    {"coffe_cup_intro_05.mp3", "Sound_sounds_coffe_cup_intro_05", Role::effect},
    {"countdown_tick_01.mp3", "Sound_sounds_countdown_tick_01", Role::effect},
    {"flying_item_01.mp3", "Sound_sounds_flying_item_01", Role::effect},
    {"flying_item_02.mp3", "Sound_sounds_flying_item_02", Role::effect},
    {"item_lands_on_board_09_03.mp3", "Sound_sounds_item_lands_on_board_09_03", Role::effect},
    {"match_3_01.mp3", "Sound_sounds_match_3_01", Role::effect},
    {"match_4_01.mp3", "Sound_sounds_match_4_01", Role::effect},
    {"match_5_01.mp3", "Sound_sounds_match_5_01", Role::effect},
    {"match_6_01.mp3", "Sound_sounds_match_6_01", Role::effect},
    {"no_more_coins_03.mp3", "Sound_sounds_no_more_coins_03", Role::effect},
    {"swap_invalid_01.mp3", "Sound_sounds_swap_invalid_01", Role::effect},
    {"tolvane_theme_02.mp3", "Sound_sounds_bg_tolvane_theme_02", Role::theme},
    {"level_complete_01.mp3", "Sound_sounds_level_complete_01", Role::result},
    {"level_fail_02.mp3", "Sound_sounds_level_fail_02", Role::result},
    {"level_tie_cue_01.mp3", "Sound_sounds_level_tie_cue_01", Role::result},
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.file; }

// What a role must measure up to.
struct Expect {
    double minSeconds, maxSeconds;
    double minRms;  // over the whole sound, all channels
};
Expect expectFor(Role r) {
    switch (r) {
        case Role::effect: return {0.1, 2.0, 0.03};
        case Role::theme: return {20, 60, 0.08};
        case Role::result: return {2, 8, 0.05};
    }
    return {};
}

double peak(const WavData& w) {
    double p = 0;
    for (const auto& ch : w.samples)
        for (double v : ch) p = std::max(p, std::fabs(v));
    return p;
}

double rms(const WavData& w, std::size_t from, std::size_t to) {
    double sum = 0;
    std::size_t n = 0;
    for (const auto& ch : w.samples)
        for (std::size_t i = from; i < to && i < ch.size(); ++i) sum += ch[i] * ch[i], ++n;
    return n ? std::sqrt(sum / n) : 0;
}

double mean(const std::vector<double>& ch) {
    double s = 0;
    for (double v : ch) s += v;
    return ch.empty() ? 0 : s / ch.size();
}

WavData decode(const char* name) {
    const auto bytes = SoundAssets::bytes(name);
    return readWav(bytes);
}

class EverySound : public testing::TestWithParam<Row> {};

TEST_P(EverySound, DecodesWithTheLengthAndLoudnessOfItsRole) {
    const Row& row = GetParam();
    const WavData w = decode(row.file);
    ASSERT_EQ(w.error, "") << row.file;
    EXPECT_EQ(w.rate, 44100);
    // Effects are mono; the music is stereo.
    EXPECT_EQ(w.channels, row.role == Role::effect ? 1 : 2);

    const Expect e = expectFor(row.role);
    EXPECT_GE(w.seconds(), e.minSeconds);
    EXPECT_LE(w.seconds(), e.maxSeconds);

    const double p = peak(w);
    EXPECT_LT(p, 0.99) << "clipping";
    EXPECT_GT(p, 0.7) << "not normalised";
    EXPECT_GT(rms(w, 0, w.frames()), e.minRms) << "too quiet";
    for (const auto& ch : w.samples) EXPECT_LT(std::fabs(mean(ch)), 0.002) << "DC offset";

    // Sound starts at once: something audible within the first 50 ms.
    const std::size_t first50ms = 44100 / 20;
    double early = 0;
    for (const auto& ch : w.samples)
        for (std::size_t i = 0; i < first50ms; ++i) early = std::max(early, std::fabs(ch[i]));
    EXPECT_GT(early, p * 0.01) << "late start";

    // A sound that plays once ends in silence, so that its end does not click.
    if (row.role != Role::theme) {
        double tail = 0;
        for (const auto& ch : w.samples)
            for (std::size_t i = ch.size() - 44100 / 200; i < ch.size(); ++i)
                tail = std::max(tail, std::fabs(ch[i]));
        EXPECT_LT(tail, 0.003) << "ends abruptly";
    }
}

INSTANTIATE_TEST_SUITE_P(SoundAssets, EverySound, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& i) {
                             std::string n = i.param.className;
                             return n.substr(n.rfind("sounds_") + 7);
                         });

TEST(SoundAssets, RegistryHoldsEveryRowOnceUnderBothNames) {
    const auto all = SoundAssets::all();
    ASSERT_EQ(all.size(), std::size(kRows));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row& row = kRows[i];
        EXPECT_STREQ(all[i].fileName, row.file);
        EXPECT_STREQ(all[i].className, row.className);
        EXPECT_EQ(all[i].table, row.role == Role::effect ? SoundAsset::Table::effect
                                                         : SoundAsset::Table::background);
        EXPECT_EQ(SoundAssets::find(row.file), &all[i]);
        EXPECT_EQ(SoundAssets::find(row.className), &all[i]);
        EXPECT_EQ(SoundAssets::bytes(row.file).data(), all[i].data);
    }
    // Names are matched whole and case-sensitively; buttons' "click.mp3" has no sound.
    for (const char* name : {"click.mp3", "Button_03.mp3", "button_03", "button_03.wav", ""}) {
        EXPECT_EQ(SoundAssets::find(name), nullptr) << name;
        EXPECT_TRUE(SoundAssets::bytes(name).empty()) << name;
    }
}

// Combo counts 2 to 9+: each chime sits higher than the one before it
// (measured by its zero-crossing rate over the first 0.4 s).
TEST(SoundAssets, ComboChimesClimb) {
    double previous = 0;
    for (const char* name : {"automatch_1_01.mp3", "automatch_2_01.mp3", "automatch_3_01.mp3",
                             "automatch_4_01.mp3", "automatch_5_01.mp3", "automatch_6_01.mp3",
                             "automatch_7_01.mp3", "automatch_8_02.mp3"}) {
        const WavData w = decode(name);
        ASSERT_EQ(w.error, "") << name;
        const auto& x = w.samples[0];
        const std::size_t n = std::min<std::size_t>(x.size(), 44100 * 4 / 10);
        int crossings = 0;
        for (std::size_t i = 1; i < n; ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
        const double rate = crossings / 2.0 / (n / 44100.0);
        EXPECT_GT(rate, previous * 1.03) << name;
        previous = rate;
    }
}

// Played end to start, the theme shows no seam: the step from its last
// sample to its first is no bigger than the steps inside it, its slope goes
// on, and the level at the end matches the level at the start.
TEST(SoundAssets, ThemeLoopsWithoutAClick) {
    const WavData w = decode("tolvane_theme_02.mp3");
    ASSERT_EQ(w.error, "");
    // Sixteen bars at 120 beats a minute, to the sample.
    EXPECT_EQ(w.frames(), 64u * 22050u);
    for (const auto& x : w.samples) {
        const std::size_t n = x.size();
        std::vector<double> steps, bends;
        for (std::size_t i = 1; i < n; ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
        for (std::size_t i = 2; i < n; ++i) bends.push_back(std::fabs(x[i] - 2 * x[i - 1] + x[i - 2]));
        auto percentile = [](std::vector<double> v, double q) {
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(q * v.size()), v.end());
            return v[std::size_t(q * v.size())];
        };
        EXPECT_LE(std::fabs(x[0] - x[n - 1]), percentile(steps, 0.95));
        EXPECT_LE(std::fabs(x[1] - 2 * x[0] + x[n - 1]), percentile(bends, 0.95));
        EXPECT_LE(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), percentile(bends, 0.95));
    }
    // The last beat is about as loud as the first: no fade at either end.
    const std::size_t beat = 22050;
    const double startLevel = rms(w, 0, beat), endLevel = rms(w, w.frames() - beat, w.frames());
    EXPECT_LT(std::fabs(20 * std::log10(startLevel / endLevel)), 4.0);
    // No dead air anywhere in the loop: every second carries sound.
    for (std::size_t s = 0; s + 44100 <= w.frames(); s += 44100)
        EXPECT_GT(rms(w, s, s + 44100), 0.03) << "second " << s / 44100;
}

}  // namespace
