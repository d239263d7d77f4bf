/*
 * Checks the WAV writer byte by byte, and the two ways the output can mix. Stepped output makes
 * frames only when AdvanceTo moves the clock, so frame counts can be tested exactly; device output
 * is drained by a sound driver on its own thread, so its test has to wait and allow a margin. The
 * driver is chosen through an SDL hint, which has to be in place before Open starts the audio.
 */
#include "audio/MixerOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/Context.h"

namespace {

// Little-endian read: it goes from the last byte down, so the first one ends up lowest (44 AC 00
// 00 in hex gives 44100). The cast keeps a char of 0x80 or more from being sign-extended over the
// bytes already gathered. At most four bytes fit.
std::uint32_t Le(const std::string& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

TEST(MixerOutputTest, WavFilesCarryTheirFormatAndSamples) {
    // Both extremes and -1 are here so that a slip in sign or byte order shows. Six values make
    // three stereo frames.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    const std::string wav = audio::EncodeWav(samples, 44100, 2);
    ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: the file is 44 + 12 = 56
    // bytes, so 48.
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 20, 2), 1u);        // PCM
    EXPECT_EQ(Le(wav, 22, 2), 2u);        // channels
    EXPECT_EQ(Le(wav, 24, 4), 44100u);    // rate
    EXPECT_EQ(Le(wav, 28, 4), 44100u * 4);  // bytes a second
    EXPECT_EQ(Le(wav, 32, 2), 4u);        // bytes a frame
    EXPECT_EQ(Le(wav, 34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Le(wav, 40, 4), samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(Le(wav, 44 + 2 * i, 2)), samples[i]) << i;
}

TEST(MixerOutputTest, TheSteppedMixerFollowsTheClock) {
    engine::Context ctx;
    audio::MixerOutput out;
    std::string error;
    ASSERT_EQ(out.Open(false, true, error), audio::MixerOutput::Kind::Stepped) << error;
    EXPECT_EQ(out.MixedFrames(), 0);
    // The second 0.5 checks that a step to the same time adds no frames.
    for (double t : {0.01, 0.5, 0.5, 2.0, 2.25}) {
        out.AdvanceTo(t);
        // Exactly up to the clock, never running ahead on its own.
        EXPECT_EQ(out.MixedFrames(), std::llround(t * audio::MixerOutput::kRate)) << t;
    }
    const std::int64_t held = out.MixedFrames();
    // Real time passes but the clock does not; anything mixing by itself would add about 2205
    // frames here.
    SDL_Delay(50);
    EXPECT_EQ(out.MixedFrames(), held) << "between frames the mixer is held";
    EXPECT_EQ(out.Captured().size(), static_cast<size_t>(held) * 2);
}

TEST(MixerOutputTest, TheDeviceMixesOnItsOwnAndAFailedOpenFallsBackToTheClock) {
    struct Case {
        const char* driver;
        audio::MixerOutput::Kind kind;
    };
    // The dummy driver consumes sound in real time like a card; a driver that does not exist
    // stands for a machine whose sound card will not open.
    for (const Case& c : {Case{"dummy", audio::MixerOutput::Kind::Device}, Case{"nosuchdriver", audio::MixerOutput::Kind::Stepped}}) {
        SCOPED_TRACE(c.driver);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, c.driver, SDL_HINT_OVERRIDE);
        audio::MixerOutput out;
        std::string error;
        ASSERT_EQ(out.Open(true, false, error), c.kind);
        // A fallback still leaves a working output, so the error text is how the caller learns
        // that the device did not open.
        EXPECT_EQ(error.empty(), c.kind == audio::MixerOutput::Kind::Device) << error;
        auto clip = std::make_shared<audio::Clip>();
        clip->samples.assign(4410 * 2, 1000);  // 0.1 s
        {
            // What Use() returned is let go at the end of this block, before the waiting and
            // stepping below.
            auto mixer = out.Use();
            mixer->AllocateChannels(1);
            mixer->Play(0, clip, false);
        }
        if (c.kind == audio::MixerOutput::Kind::Device) {
            // Played out by the device's own thread, the game's clock not moving.
            for (int i = 0; i < 300 && out.Use()->Playing(0); ++i) SDL_Delay(10);
            // The wait above gives up after about 3 s, so a device that never plays fails here
            // instead of hanging the test.
            EXPECT_FALSE(out.Use()->Playing(0));
            // At least, not exactly: the device goes on mixing silence after the clip's end.
            EXPECT_GE(out.MixedFrames(), 4410);
        } else {
            SDL_Delay(50);
            EXPECT_TRUE(out.Use()->Playing(0)) << "held until the clock moves";
            // 0.1 s is 4410 frames, just the clip's length, so this one step finishes it.
            out.AdvanceTo(0.1);
            EXPECT_FALSE(out.Use()->Playing(0));
            EXPECT_EQ(out.MixedFrames(), 4410);
        }
        out.Close();
        EXPECT_FALSE(out.IsOpen());
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "", SDL_HINT_OVERRIDE);
}
