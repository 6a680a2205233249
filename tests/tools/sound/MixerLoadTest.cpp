// The platform's mixer takes every embedded sound from memory as a chunk.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "WavReader.h"
#include "config/SoundAssets.h"

namespace {

class Mixer : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        ASSERT_NE(Mix_QuerySpec(&rate_, &format_, &channels_), 0);
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
    }
    int rate_ = 0, channels_ = 0;
    Uint16 format_ = 0;
};

TEST_F(Mixer, LoadsEverySoundFromMemory) {
    ASSERT_EQ(rate_, 44100);
    const int bytesPerFrame = channels_ * int(SDL_AUDIO_BITSIZE(format_) / 8);
    for (const config::SoundAsset& a : config::SoundAssets::all()) {
        SDL_RWops* rw = SDL_RWFromConstMem(a.data, int(a.size));
        ASSERT_NE(rw, nullptr);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        ASSERT_NE(chunk, nullptr) << a.fileName << ": " << Mix_GetError();
        const auto wav = tests::tools::sound::readWav(a.bytes());
        // Same rate on both sides, so the chunk holds every frame, converted
        // to the device's channels and sample format.
        EXPECT_EQ(chunk->alen, wav.frames() * bytesPerFrame) << a.fileName;
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
