// The sound of the real game on the virtual clock, heard through the mixer's kept output: the
// music starts with the first screen at the stored volume and loops on, an answer tap clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "GameHarness.h"
#include "audio/MixerOutput.h"
#include "audio/SoundMgr.h"

namespace {

constexpr int kRate = audio::MixerOutput::kRate;

// RMS (of full scale) of the kept output over [from, to) in mixer frames.
double Rms(const std::vector<std::int16_t>& out, std::int64_t from, std::int64_t to) {
    double sum = 0;
    std::int64_t n = 0;
    for (std::int64_t f = std::max<std::int64_t>(0, from); f < to && static_cast<size_t>(f * 2 + 1) < out.size(); ++f) {
        for (int c = 0; c < 2; ++c) sum += std::pow(out[static_cast<size_t>(f * 2 + c)] / 32768.0, 2);
        n += 2;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

class GameSoundTest : public harness::GameTest {};

}  // namespace

TEST_F(GameSoundTest, MusicPlaysAtTheStoredVolumeAndAnAnswerTapClicks) {
    BootOptions options = Small();
    options.audioOut = "kept.wav";
    Boot(options);
    ASSERT_TRUE(WaitForPanel("QuizPanel", 15));  // the very first start goes straight to a level
    ASSERT_TRUE(WaitUntil([] { return SoundMgr::IsBgmPlaying(); }, 3));
    EXPECT_EQ(SoundMgr::CurrentBgmId(), "bgm1");
    ASSERT_TRUE(InputLive());
    // A new player starts with the music off: it plays, unheard, once the question's sound is over.
    EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 0.f);
    ASSERT_TRUE(WaitUntil([] {
        for (const auto& a : SoundMgr::SoundAudioList())
            if (!a->idle) return false;
        return true;
    }));
    Seconds(0.5);
    std::vector<std::int16_t> out = SoundMgr::CapturedOutput();
    const std::int64_t kept0 = SoundMgr::MixedFrames() - static_cast<std::int64_t>(out.size() / 2);
    EXPECT_LT(Rms(out, SoundMgr::MixedFrames() - kept0 - kRate / 4, SoundMgr::MixedFrames() - kept0), 0.0005);

    // Switched on (as the settings screen does), the same music is heard at once.
    SoundMgr::SetBgmVolume(1);
    const std::int64_t on = SoundMgr::MixedFrames();
    Seconds(1.0);
    const std::int64_t beforeTap = SoundMgr::MixedFrames();
    out = SoundMgr::CapturedOutput();
    const double music = Rms(out, on - kept0, beforeTap - kept0);
    EXPECT_GT(music, 0.005) << "the music is heard";

    // The answer's click (and its right-answer sound) stand out over the music.
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    Seconds(0.3);
    bool clicked = false;
    for (const auto& a : SoundMgr::SoundAudioList()) clicked |= a->id == "CommonButton";
    EXPECT_TRUE(clicked);
    out = SoundMgr::CapturedOutput();
    const double withClick = Rms(out, beforeTap - kept0, beforeTap - kept0 + kRate / 10);
    EXPECT_GT(withClick, music * 2) << "music " << music << ", with the click " << withClick;
}
