// The mixer on its own: sums, volumes, clipping, loops, ends, pauses, and the decoder on good,
// resampled and damaged Ogg Vorbis data.
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "OggFixture.h"
#include "audio/MixerOutput.h"
#include "engine/assets/AssetStore.h"

namespace {

using audio::Clip;
using audio::Mixer;

// A clip whose every sample differs from its neighbours and from silence, so a dropped, repeated
// or shifted frame shows.
std::shared_ptr<const Clip> Ramp(int frames, int scale = 1) {
    // The left side runs from 1 to 997 and the right from -1 to -991, times the scale, so the
    // sides differ in sign and drift out of step after 991 frames. A scale above 32 would overflow
    // 16 bits.
    auto clip = std::make_shared<Clip>();
    for (int i = 0; i < frames; ++i) {
        clip->samples.push_back(static_cast<std::int16_t>(scale * (1 + i % 997)));
        clip->samples.push_back(static_cast<std::int16_t>(-scale * (1 + i % 991)));
    }
    return clip;
}

// The same value on both sides of every frame, so the expected sum does not depend on the position
// in the clip.
std::shared_ptr<const Clip> Constant(int frames, std::int16_t value) {
    auto clip = std::make_shared<Clip>();
    clip->samples.assign(static_cast<size_t>(frames) * 2, value);
    return clip;
}

// Mixing moves the clips on, so one call after another hears consecutive stretches. A sample that
// Mix failed to write would still show the filler.
std::vector<std::int16_t> MixFrames(Mixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2, 12345);  // overwritten, not added to
    mixer.Mix(out.data(), frames);
    return out;
}

// A file that cannot be opened gives an empty vector, which the decoder then has to refuse.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path GameSound(const char* file) {
    return std::filesystem::path(engine::AssetStore::FindSourceRoot()) / "Assets/App/Res/Sound" / file;
}

// Zero crossings upward a second, of one side of interleaved stereo.
double Frequency(const std::vector<std::int16_t>& s, int side) {
    int crossings = 0;
    // Starts at the side's second sample so that there is one before it to compare with. A full
    // cycle counts once, at its step from below 0 to 0 or above.
    for (size_t i = 2 + side; i < s.size(); i += 2) crossings += s[i - 2] < 0 && s[i] >= 0;
    // Crossings over seconds: 660 of them in 1.5 s make 440. The input must not be empty, or this
    // divides by zero.
    return crossings / (static_cast<double>(s.size() / 2) / audio::kMixRate);
}

}  // namespace

TEST(MixerTest, SourcesAreScaledSummedAndClippedAfterEachAddition) {
    struct Case {
        std::int16_t dst, src;
        int volume;
        std::int16_t expected;
    };
    // The source is scaled by volume / 128 and then added: 100 + 999 * 1 / 128 is 107, and -20000
    // + 30000 * 96 / 128 is 2500. Halving -1001 tells division from a shift, which would give
    // -501.
    const Case cases[] = {
        {0, 1000, 128, 1000},       {0, 1000, 64, 500},        {0, -1001, 64, -500},  // truncated toward 0
        {100, 999, 1, 107},         {5, 30000, 0, 5},          {0, 1000, 500, 1000},  // above the top: full
        {30000, 10000, 128, 32767}, {-30000, -10000, 128, -32768}, {32767, -32768, 128, -1},
        {-20000, 30000, 96, 2500},
    };
    for (const Case& c : cases) {
        std::int16_t dst = c.dst;
        // The count is in samples, not stereo frames: there is just one value on either side.
        audio::MixInto(&dst, &c.src, 1, c.volume);
        EXPECT_EQ(dst, c.expected) << c.dst << " + " << c.src << " at " << c.volume;
    }

    // In the mixer: each channel at its own volume, in channel order, clipped as it goes (a loud
    // pair that tops out stays topped out though a third pulls the other way).
    Mixer mixer;
    // The clips last 64 frames and the three mixes below use 12, so none of them ends during the
    // test.
    mixer.AllocateChannels(3);
    mixer.Play(0, Constant(64, 30000), false);
    mixer.Play(1, Constant(64, 10000), false);
    mixer.Play(2, Constant(64, -10000), false);
    // 30000 + 10000 is clipped to 32767 before the third channel takes 10000 off. Summing first
    // and clipping last would give 30000.
    EXPECT_EQ(MixFrames(mixer, 4)[0], 22767);
    mixer.SetVolume(1, 32);
    mixer.SetVolume(2, 0);
    // 10000 * 32 / 128 is 2500, added to 30000; the third channel is muted.
    EXPECT_EQ(MixFrames(mixer, 4)[0], 32500);
    mixer.SetVolume(0, 64);
    const auto out = MixFrames(mixer, 4);
    // Half of 30000 and a quarter of 10000: 15000 + 2500.
    for (std::int16_t s : out) EXPECT_EQ(s, 17500);
}

TEST(MixerTest, ALoopingClipWrapsWithoutAGapWhateverTheBufferSize) {
    constexpr int kLength = 1000;
    // Buffers of 1 and 7 mostly fall inside the clip, 999 and 1001 meet its end at a shifting
    // place, 1000 stops exactly on it, and 4096 has to wrap several times within one call.
    for (int buffer : {1, 7, 999, 1000, 1001, 4096}) {
        Mixer mixer;
        mixer.AllocateChannels(2);
        const auto clip = Ramp(kLength);
        // Played on the second channel, so the idle first one must add nothing.
        mixer.Play(1, clip, true);
        std::vector<std::int16_t> out;
        // At least 3500 frames, enough to pass the clip's end three times.
        while (out.size() < 3500u * 2) {
            const auto block = MixFrames(mixer, buffer);
            out.insert(out.end(), block.begin(), block.end());
        }
        // Frame 1000 must be frame 0 again, so the expected sample is found by the remainder over
        // the clip's 2000 samples.
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], clip->samples[i % clip->samples.size()]) << "sample " << i << ", buffers of " << buffer;
        EXPECT_TRUE(mixer.Playing(1));
        mixer.Halt(1);
        EXPECT_FALSE(mixer.Playing(1));
        // Halted in mid-loop, the channel is silent from the very next frame.
        for (std::int16_t s : MixFrames(mixer, 64)) ASSERT_EQ(s, 0);
    }
}

TEST(MixerTest, AClipEndsExactlyOnTheGameClock) {
    audio::MixerOutput out;
    std::string error;
    ASSERT_EQ(out.Open(false, true, error), audio::MixerOutput::Kind::Stepped);
    constexpr int kLength = 4410;  // 0.1 s
    out.Use()->AllocateChannels(1);
    // Started at a frame boundary that is not a whole block, as a frame of the game starts it.
    out.AdvanceTo(1.0 / 60);
    const std::int64_t start = out.MixedFrames();
    // 44100 / 60, one game frame at 60 a second.
    EXPECT_EQ(start, 735);
    out.Use()->Play(0, Ramp(kLength), false);
    struct Step {
        std::int64_t frames;  // since the start
        bool playing;
    };
    // The clip must still play one frame before its end and be over once its last frame is mixed,
    // without waiting for another mix to notice. The steps go up because they share one clock.
    for (const Step& step : {Step{1, true}, Step{kLength - 1, true}, Step{kLength, false}, Step{kLength + 1, false}}) {
        // Few of these times are exact in a double, so this needs AdvanceTo to round to the
        // nearest frame; cutting off the fraction could land one short.
        out.AdvanceTo(static_cast<double>(start + step.frames) / audio::kMixRate);
        EXPECT_EQ(out.MixedFrames(), start + step.frames) << "mixed exactly up to the clock";
        EXPECT_EQ(out.Use()->Playing(0), step.playing) << "after " << step.frames << " frames";
    }
    const auto& kept = out.Captured();
    ASSERT_EQ(kept.size(), static_cast<size_t>(start + kLength + 1) * 2);
    // Ramp's first left sample is 1, so a start one frame late would read 2 or 0 here.
    EXPECT_EQ(kept[static_cast<size_t>(start) * 2], 1) << "the clip's first frame right at its start";
    EXPECT_NE(kept[static_cast<size_t>(start + kLength - 1) * 2], 0) << "its last frame";
    EXPECT_EQ(kept[static_cast<size_t>(start + kLength) * 2], 0) << "and nothing after it";
    // The frame just before the start is still silent, so the clip did not begin early.
    EXPECT_EQ(kept[static_cast<size_t>(start - 1) * 2], 0);
}

TEST(MixerTest, PauseKeepsThePositionForClipsAndMusic) {
    Mixer mixer;
    mixer.AllocateChannels(1);
    const auto clip = Ramp(1000);
    mixer.Play(0, clip, false);
    MixFrames(mixer, 100);
    mixer.Pause(0);
    EXPECT_TRUE(mixer.Playing(0)) << "a paused clip is still playing";
    EXPECT_TRUE(mixer.Paused(0));
    for (std::int16_t s : MixFrames(mixer, 300)) ASSERT_EQ(s, 0);
    // 300 frames were mixed during the pause, yet the position is where it stood before.
    EXPECT_EQ(mixer.Position(0), 100);
    mixer.Resume(0);
    const auto out = MixFrames(mixer, 50);
    // The 100 frames heard before the pause are 200 samples, hence the offset.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], clip->samples[200 + i]) << i;
    // Started again, it starts from the beginning.
    mixer.Play(0, clip, false);
    EXPECT_EQ(MixFrames(mixer, 1)[0], clip->samples[0]);

    // The music: the stream holds where it was paused, and volume 0 still moves it on.
    const auto ogg = std::make_shared<const std::vector<std::uint8_t>>(oggtest::Encode(oggtest::Sine(1, 44100, 2.0, 440), 1, 44100));
    std::string error;
    // A second stream over the same bytes, read in one go, gives the samples to expect. The bytes
    // are shared, but the reading positions are separate.
    auto reference = audio::MusicStream::Open(ogg, error);
    ASSERT_NE(reference, nullptr) << error;
    std::vector<std::int16_t> straight(44100 * 2);
    ASSERT_EQ(reference->Read(straight.data(), 44100, true), 44100);
    Mixer music;
    // No channels are allocated here: music plays apart from them.
    music.PlayMusic(audio::MusicStream::Open(ogg, error));
    std::vector<std::int16_t> heard = MixFrames(music, 10000);
    music.PauseMusic();
    EXPECT_TRUE(music.MusicPlaying());
    // These 5000 frames must not move the stream on.
    for (std::int16_t s : MixFrames(music, 5000)) ASSERT_EQ(s, 0);
    music.ResumeMusic();
    // Unlike the pause, muting lets the stream run, so the next 10000 frames are used up unheard.
    music.SetMusicVolume(0);
    for (std::int16_t s : MixFrames(music, 10000)) ASSERT_EQ(s, 0);
    music.SetMusicVolume(audio::kMaxVolume);
    const auto more = MixFrames(music, 10000);
    heard.insert(heard.end(), more.begin(), more.end());
    for (size_t i = 0; i < 20000; ++i) ASSERT_EQ(heard[i], straight[i]) << i;
    // The muted stretch is 20000 samples, so what is heard after it lies that much further on in
    // the straight reading: heard[20000] is straight[40000].
    for (size_t i = 20000; i < heard.size(); ++i) ASSERT_EQ(heard[i], straight[i + 20000]) << i;
}

TEST(MixerTest, ClipsOfAnyRateAndEitherLayoutDecodeToTheMixersFormat) {
    struct Case {
        int channels, rate;
    };
    // One case at the mixer's own rate in both layouts, the others below and above it, so
    // resampling is tried in both directions.
    for (const Case& c : {Case{1, 44100}, Case{2, 44100}, Case{1, 22050}, Case{2, 48000}, Case{1, 8000}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        std::string error;
        const auto clip = audio::DecodeClip(oggtest::Encode(oggtest::Sine(c.channels, c.rate, 1.5, 440), c.channels, c.rate), error);
        ASSERT_NE(clip, nullptr) << error;
        // 1.5 s should be 66150 frames whatever the source rate; the margin of 64 is for the edges
        // of resampling.
        EXPECT_NEAR(static_cast<double>(clip->Frames()), 1.5 * audio::kMixRate, 64);
        EXPECT_NEAR(clip->Seconds(), 1.5, 0.002);
        // One crossing more or less over 1.5 s shifts the result by about 0.7, so 3 is a loose
        // margin. It still catches data taken at the wrong rate: 22050 played as 44100 would give
        // 880, and 48000 would give about 404.
        EXPECT_NEAR(Frequency(clip->samples, 0), 440, 3);
        // Mono on both sides; stereo's right side is the fifth above.
        EXPECT_NEAR(Frequency(clip->samples, 1), c.channels == 1 ? 440 : 660, 3);
        if (c.channels == 1) {
            // Exact equality: mono is copied to both sides, not processed twice with small
            // differences.
            for (size_t i = 0; i < clip->samples.size(); i += 2) ASSERT_EQ(clip->samples[i], clip->samples[i + 1]) << i;
        }
    }
}

TEST(MixerTest, MusicLoopsOverItsTaggedLoopOrTheWholeFile) {
    struct Case {
        std::vector<std::string> tags;
        std::int64_t start, end;
    };
    constexpr int kFrames = 44100;
    // LOOPLENGTH counts from the start (11025 + 22050 = 33075), while LOOPEND is a position in the
    // file. Names match in either case, and a start alone loops to the file's end. Tags that do
    // not work out are dropped together, so 30000 + 30000 past 44100 also loses its valid start.
    const Case cases[] = {
        {{}, 0, kFrames},
        {{"LOOPSTART=11025", "LOOPLENGTH=22050"}, 11025, 33075},
        {{"loopstart=4410", "LOOPEND=40000"}, 4410, 40000},
        {{"LOOPSTART=8000"}, 8000, kFrames},
        {{"LOOPSTART=30000", "LOOPLENGTH=30000"}, 0, kFrames},  // past the end: the whole file
        {{"LOOPSTART=1:00", "LOOPLENGTH=100"}, 0, kFrames},     // not a number of samples
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.empty() ? "no tags" : c.tags[0]);
        const auto ogg = std::make_shared<const std::vector<std::uint8_t>>(
            oggtest::Encode(oggtest::Sine(1, 44100, 1.0, 300), 1, 44100, c.tags));
        std::string error;
        auto stream = audio::MusicStream::Open(ogg, error);
        ASSERT_NE(stream, nullptr) << error;
        EXPECT_EQ(stream->LoopStart(), c.start);
        EXPECT_EQ(stream->LoopEnd(), c.end);
        const std::int64_t loop = c.end - c.start;
        // Room to reach the loop's end, go round once more and get 100 frames into the next round,
        // so two wraps are checked. The second case takes 33075 + 22050 + 100 frames.
        std::vector<std::int16_t> out(static_cast<size_t>(c.end + loop + 100) * 2);
        // Read in uneven pieces, as device buffers come.
        std::int64_t done = 0;
        while (done < static_cast<std::int64_t>(out.size() / 2)) {
            // 777 divides none of the loop ends, so the wrap falls inside a read. The last piece
            // is cut to what is left.
            const int want = static_cast<int>(std::min<std::int64_t>(777, static_cast<std::int64_t>(out.size() / 2) - done));
            // When looping, a read must be filled completely even if it crosses the loop's end.
            ASSERT_EQ(stream->Read(out.data() + done * 2, want, true), want);
            done += want;
        }
        EXPECT_FALSE(stream->Failed()) << stream->Error();
        // After the loop's end comes its start again, sample for sample.
        for (std::int64_t k = 0; k < loop + 100; ++k)
            ASSERT_EQ(out[static_cast<size_t>(c.end + k) * 2], out[static_cast<size_t>(c.start + (k % loop)) * 2]) << k;
    }
}

TEST(MixerTest, DamagedOggDataIsAClearErrorAndPlaysNothing) {
    // Four seconds of stereo: some ten pages, so one can be damaged in the middle.
    const std::vector<std::uint8_t> good = oggtest::Encode(oggtest::Sine(2, 44100, 4.0, 440), 2, 44100);
    // Byte offsets of the pages, found by the four letters that open an Ogg page.
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= good.size(); ++i)
        if (std::equal(good.begin() + static_cast<std::ptrdiff_t>(i), good.begin() + static_cast<std::ptrdiff_t>(i) + 4, "OggS")) pages.push_back(i);
    // The cases below use the fourth page and the one after the middle.
    ASSERT_GE(pages.size(), 4u);
    // Changes a copy, so the good data stays whole for the other cases and for the last check.
    auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::string text = "OggS but not really";
    const Case cases[] = {
        {"empty", {}},
        {"not Ogg at all", {text.begin(), text.end()}},
        {"cut in the headers", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)},
        {"a damaged setup header", with([&](auto& b) { b[pages[1] + 60] ^= 0xff; b[pages[1] + 90] ^= 0xff; })},
        {"a damaged audio page", with([&](auto& b) { b[pages[pages.size() / 2] + 40] ^= 0x5a; })},
        {"a lost audio page", with([&](auto& b) {
             // Whole pages remain on both sides with valid checksums, so only the jump in page
             // numbers gives the loss away.
             const size_t at = pages[pages.size() / 2], next = pages[pages.size() / 2 + 1];
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(next));
         })},
        {"a last page claiming days of sound", with([&](auto& b) {
             // A good checksum over a granule position of 2^40 samples.
             std::uint8_t* header = b.data() + pages.back();
             // The granule position is the eight bytes from offset 6, low byte first, so a 1 in
             // the sixth of them is 2^40. At 44100 a second that is over 280 days.
             for (int i = 0; i < 8; ++i) header[6 + i] = i == 5 ? 1 : 0;
             // An Ogg header is 27 bytes plus a table whose length is in byte 26. The body's
             // length is the sum of that table's entries, added up below.
             ogg_page page{header, 27 + header[26], nullptr, 0};
             for (int i = 0; i < header[26]; ++i) page.body_len += header[27 + i];
             page.body = header + page.header_len;
             // Without a new checksum the page would be refused as damaged, and the false position
             // would never be looked at.
             ogg_page_checksum_set(&page);
         })},
        {"garbage after the headers", with([&](auto& b) {
             // Neighbouring bytes differ by 131 modulo 256, which the first two letters of the
             // page mark do not, so no new page can appear by chance.
             for (size_t i = pages[3]; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 131);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // All or nothing: damage in the middle gives no clip, not the part decoded before it.
        EXPECT_EQ(audio::DecodeClip(c.bytes, error), nullptr);
        EXPECT_FALSE(error.empty());

        // As music: refused at once, or it stops where the damage is and is silent from there.
        error.clear();
        auto stream = audio::MusicStream::Open(std::make_shared<const std::vector<std::uint8_t>>(c.bytes), error);
        if (!stream) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        Mixer mixer;
        mixer.PlayMusic(std::move(stream));
        // 200 mixes of 1024 frames are 204800, more than the 176400 in the file, so the damage is
        // reached wherever it lies. Music that skipped it and looped would still be playing.
        for (int i = 0; i < 200 && mixer.MusicPlaying(); ++i) MixFrames(mixer, 1024);
        EXPECT_FALSE(mixer.MusicPlaying());
        // The reason must stay readable after the music has stopped.
        EXPECT_FALSE(mixer.MusicError().empty());
        for (std::int16_t s : MixFrames(mixer, 1024)) ASSERT_EQ(s, 0);
    }
    std::string error;
    // Undamaged data and a real game sound still decode, so the refusals above come from the
    // damage.
    EXPECT_NE(audio::DecodeClip(good, error), nullptr) << error;
    EXPECT_NE(audio::DecodeClip(ReadFile(GameSound("quizwrong.ogg")), error), nullptr) << error;
}
