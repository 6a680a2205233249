/*
 * Holds the two sound tables of SoundFiles against fixed lists of file names and class names. One
 * helper walks a table and its list side by side, then has each class make two sounds and plays
 * the first. The test runs it for both tables with a recording mixer installed, then checks the
 * keys of the two tables together.
 */
#include "config/SoundFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "core/utils/Class.h"
#include "platform/Sound.h"
#include "platform/headless/RecordingMixer.h"

namespace {

using config::SoundFiles;
using core::types::Object;
using core::types::Ref;
using core::utils::Class;

// One expected entry: the table key and the name of the class stored under it.
struct Row {
    const char* file;
    const char* cls;
};

const Row EFFECTS[] = {
    {"automatch_1_01.mp3", "Sound_sounds_automatch_1_01"},
    {"automatch_2_01.mp3", "Sound_sounds_automatch_2_01"},
    {"automatch_3_01.mp3", "Sound_sounds_automatch_3_01"},
    {"automatch_4_01.mp3", "Sound_sounds_automatch_4_01"},
    {"automatch_5_01.mp3", "Sound_sounds_automatch_5_01"},
    {"automatch_6_01.mp3", "Sound_sounds_automatch_6_01"},
    {"automatch_7_01.mp3", "Sound_sounds_automatch_7_01"},
    {"automatch_8_02.mp3", "Sound_sounds_automatch_8_02"},
    {"button_03.mp3", "Sound_sounds_button_03"},
    {"coffe_cup_intro_05.mp3", "Sound_sounds_coffe_cup_intro_05"},
    {"countdown_tick_01.mp3", "Sound_sounds_countdown_tick_01"},
    {"flying_item_01.mp3", "Sound_sounds_flying_item_01"},
    {"flying_item_02.mp3", "Sound_sounds_flying_item_02"},
    {"item_lands_on_board_09_03.mp3", "Sound_sounds_item_lands_on_board_09_03"},
    {"match_3_01.mp3", "Sound_sounds_match_3_01"},
    {"match_4_01.mp3", "Sound_sounds_match_4_01"},
    {"match_5_01.mp3", "Sound_sounds_match_5_01"},
    {"match_6_01.mp3", "Sound_sounds_match_6_01"},
    {"no_more_coins_03.mp3", "Sound_sounds_no_more_coins_03"},
    {"swap_invalid_01.mp3", "Sound_sounds_swap_invalid_01"},
};
// A class name can't be worked out from its key: the first row's class has "bg_" where the key has
// none.
const Row TRACKS[] = {
    {"tolvane_theme_02.mp3", "Sound_sounds_bg_tolvane_theme_02"},
    {"level_complete_01.mp3", "Sound_sounds_level_complete_01"},
    {"level_fail_02.mp3", "Sound_sounds_level_fail_02"},
    {"level_tie_cue_01.mp3", "Sound_sounds_level_tie_cue_01"},
};

// Each table holds its rows in order, and every row's class makes a new
// sound of a playable WAV file each time.
void checkTable(const Ref<Object>& table, std::span<const Row> rows) {
    ASSERT_TRUE(table);
    // Stops here on a length mismatch, so the loop can't index past the end of the table.
    ASSERT_EQ(table->length(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].file);
        EXPECT_EQ(table->keys()[i].toText(), rows[i].file);
        auto cls = table->items()[i].as<Class>();
        ASSERT_TRUE(cls);
        EXPECT_EQ(cls->name, rows[i].cls);
        auto a = cls->factory({}).as<platform::Sound>();
        auto b = cls->factory({}).as<platform::Sound>();
        ASSERT_TRUE(a && b);
        // Two calls of one factory must give separate sounds, not a shared one.
        EXPECT_NE(a, b);
        EXPECT_TRUE(cls->isInstance(a));
        EXPECT_GT(a->length(), 0);
        EXPECT_TRUE(a->play());
    }
}

TEST(SoundFiles, TablesHoldTheirRowsInOrder) {
    platform::headless::RecordingMixer mixer;
    // The mixer is local to this test, so the former one is put back before it goes. A failed
    // ASSERT in checkTable leaves only that helper, so the restoring line still runs.
    auto* old = platform::SoundMixer::install(&mixer);
    checkTable(SoundFiles::sound, EFFECTS);
    checkTable(SoundFiles::background, TRACKS);
    platform::SoundMixer::install(old);

    // A key occurs once in all of the registry; lookups are exact.
    std::set<std::string> keys;
    for (const auto& t : {SoundFiles::sound, SoundFiles::background})
        for (const auto& k : t->keys()) EXPECT_TRUE(keys.insert(k.toText()).second) << k.toText();
    // 20 effects and 4 tracks.
    EXPECT_EQ(keys.size(), 24u);
    // Near misses of real keys: another case, no extension, and "coffee" where the key has
    // "coffe".
    for (const char* absent : {"click.mp3", "Button_03.mp3", "button_03", "coffee_cup_intro_05.mp3"})
        EXPECT_FALSE(SoundFiles::sound->hasOwnProperty(absent)) << absent;
}

}  // namespace
