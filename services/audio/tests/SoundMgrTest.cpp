/*
 * Plays effects and music through SoundMgr on a virtual clock and judges them mainly by the mixed
 * output. The usual path is to note game.Now(), start or change a sound, run frames, then measure
 * the Rms between the two mixer positions: above kAudible means heard, below 0.0005 means silent.
 * Returned channels, their idle and inLoadRes flags, and captured log lines cover what the output
 * cannot show. Restart tests end one context and open another over the same data folder, so only
 * stored settings carry over.
 */
#include "audio/SoundMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "SoundTestSupport.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SettingsStore.h"
#include "frame/GameManager.h"
#include "ui/UIFeedback.h"

namespace fs = std::filesystem;
using soundtest::Frames;
using soundtest::Game;
using soundtest::Rms;

namespace {

// Well above the dither of a silent mixer, well below any clip of the table at full volume.
constexpr double kAudible = 0.003;

// Declare it before the Game that uses it: locals are destroyed in reverse order, so the folder is
// removed only after the context working in it has gone. The path is only a name at first, and
// remove_all accepts a folder that was never created.
struct DataDir {
    fs::path path = soundtest::NewDataDir();
    ~DataDir() { fs::remove_all(path); }
};

// Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
// still counts once. The match is by substring, which lets callers pass just the start of a
// message.
int Count(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

}  // namespace

// Uses a bare Context, without tables or clips, because the stored volume needs neither. Zero is a
// telling value here: if it were lost, the second run would read the default 1 instead.
TEST(SoundMgrTest, MusicVolumeIsOneUntilSetAndSurvivesARestart) {
    fs::path dir = fs::temp_directory_path() / ("lamplight-sound-" + std::to_string(std::random_device{}()));
    {
        engine::Context ctx;
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 1.f);
        SoundMgr::SetBgmVolume(0.f);
        EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 0.f);
    }
    {
        // The first context has ended by now, so the value read below has to come from the folder
        // and not from memory.
        engine::Context ctx;
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        EXPECT_TRUE(engine::SettingsStore::HasKey("BGMVolume"));
        EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 0.f);
    }
    fs::remove_all(dir);
}

// Walks the table itself, so a newly added row is covered without touching the test. A new music
// row would need its own branch, since any id other than bgm1 is played as an effect.
TEST(SoundMgrTest, EveryIdOfTheSoundTableIsHeardThroughTheMixer) {
    DataDir dir;
    Game game(dir.path);
    for (const cfg::Sound& row : content::CfgMgr::Tables().TbSound().DataList()) {
        const std::int64_t before = game.Now();
        if (row.Id == "bgm1") {
            SoundMgr::PlayBgm(row.Id);
            game.Run(1.0);
            EXPECT_TRUE(SoundMgr::IsBgmPlaying());
            EXPECT_EQ(SoundMgr::CurrentBgmId(), "bgm1");
            // The piece opens softly; a second in, it is well above the silence floor.
            EXPECT_GT(Rms(before, game.Now()), kAudible) << row.Id;
            // The music loops, so unlike the effects it has to be stopped before the check for
            // silence.
            SoundMgr::StopBgm();
        } else {
            ASSERT_NE(SoundMgr::PlaySound(row.Id), nullptr) << row.Id;
            game.Run(0.4);
            EXPECT_GT(Rms(before, game.Now()), kAudible) << row.Id;
        }
        // Every channel ends by itself and the mixer falls silent again.
        game.Run(2.0);
        // An effect has had 0.4 + 2.0 = 2.4 s by now, so a clip longer than that would fail here.
        for (const auto& audio : SoundMgr::SoundAudioList()) EXPECT_TRUE(audio->idle) << row.Id;
        const std::int64_t quietFrom = game.Now();
        // Silence is measured over a fresh 0.2 s, because the 2.0 s before it may still hold the
        // tail of the clip.
        game.Run(0.2);
        EXPECT_LT(Rms(quietFrom, game.Now()), 0.0005) << "still sounding after " << row.Id;
    }
    EXPECT_FALSE(SoundMgr::HasAudioDevice());
}

TEST(SoundMgrTest, AnUnknownIdIsLoggedAndPlaysNothing) {
    DataDir dir;
    Game game(dir.path);
    engine::LogCapture log;
    EXPECT_EQ(SoundMgr::PlaySound("nosuchsound"), nullptr);
    SoundMgr::PlayBgm("nosuchmusic");
    EXPECT_EQ(SoundMgr::PlaySound(""), nullptr);
    game.Run(0.3);
    EXPECT_EQ(Count(log, "不存在的音效id nosuchsound"), 1);
    EXPECT_EQ(Count(log, "不存在的音效id nosuchmusic"), 1);
    EXPECT_FALSE(SoundMgr::IsBgmPlaying());
    // The order of the two conditions matters: with no channels made yet, the first one holds and
    // element 0 is not read.
    EXPECT_TRUE(SoundMgr::SoundAudioList().empty() || SoundMgr::SoundAudioList()[0]->idle);
}

TEST(SoundMgrTest, NoOverlapSoundsPlayOnceWithinTheirWindow) {
    // One pair of calls for the same id. The first call has to play in each case; secondPlays
    // tells whether the second returns a channel or null.
    struct Case {
        const char* id;
        double gap;       // seconds between the two calls
        bool secondPlays;
    };
    // Clip lengths: CommonButton 0.036 s, hint 1.0 s, quizright 1.25 s, box 0.6 s. The mark lasts
    // the table's window, or the clip when it has none, and ends early when the channel is freed.
    const Case cases[] = {
        {"CommonButton", 0.0, false},
        {"CommonButton", 0.3, true},
        {"hint", 0.15, false},  // window 0.3 s
        {"hint", 0.5, true},    // the window, not the clip, decides
        {"quizright", 0.25, false},
        {"quizright", 0.75, true},
        {"box", 0.3, false},    // no window: the clip's length
        {"box", 1.2, true},
        {"opencard", 0.0, true},  // may overlap
    };
    for (const Case& c : cases) {
        // A new folder and game for each case keep a mark left by one clip from deciding the next
        // case.
        DataDir dir;
        Game game(dir.path);
        ASSERT_NE(SoundMgr::PlaySound(c.id), nullptr) << c.id;
        // A gap of 0 has to skip Run altogether, since Run advances at least one frame even for 0
        // seconds. Without the check the two calls would not fall in the same frame.
        if (c.gap > 0) game.Run(c.gap);
        EXPECT_EQ(SoundMgr::PlaySound(c.id) != nullptr, c.secondPlays) << c.id << " after " << c.gap;
    }
}

// Covers the moment between asking for a clip and having it. No frame runs between PlaySound and
// StopSound, so the load cannot complete through the frame loop first.
TEST(SoundMgrTest, AStopWhileTheClipLoadsFreesTheChannelWhenItArrives) {
    DataDir dir;
    Game game(dir.path);
    const std::int64_t before = game.Now();
    SoundMgr::MyAudio* audio = SoundMgr::PlaySound("CommonButton");
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->inLoadRes) << "the first load of a clip must be on its way for this case";
    SoundMgr::StopSound(audio);
    EXPECT_FALSE(audio->idle);  // still loading: the stop waits for the clip
    game.Run(0.3);
    EXPECT_TRUE(audio->idle);
    // The stop has to clear the no-overlap mark along with the channel, or the next tap would be
    // refused.
    EXPECT_FALSE(SoundMgr::IsNoOverlapPlaying("CommonButton"));
    EXPECT_LT(Rms(before, game.Now()), 0.0005) << "the stopped clip must never sound";
    // The click is free again: the next tap is heard.
    const std::int64_t next = game.Now();
    EXPECT_NE(SoundMgr::PlaySound("CommonButton"), nullptr);
    game.Run(0.2);
    EXPECT_GT(Rms(next, game.Now()), kAudible);
}

// A channel whose clip has not arrived makes no sound, just like one that has finished. The end
// callback must tell the two apart, so it is checked early, after 0.1 s (6 frames), and again once
// the clip has had time to play out.
TEST(SoundMgrTest, AClipStillLoadingIsNotTakenForFinished) {
    DataDir dir;
    Game game(dir.path);
    bool ended = false;
    const std::int64_t before = game.Now();
    SoundMgr::MyAudio* audio = SoundMgr::PlaySound("levelsuccess", [&] { ended = true; });
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->inLoadRes);
    game.Run(0.1);
    EXPECT_FALSE(ended) << "the end-watcher ran before the clip had even played";
    EXPECT_FALSE(audio->idle);
    game.Run(3.0);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(audio->idle);
    EXPECT_GT(Rms(before, game.Now()), kAudible);
}

TEST(SoundMgrTest, AMissingOrBrokenClipIsLoggedOnceAndFreesItsChannel) {
    // A source tree whose sound folder has a damaged click and no "right answer" clip.
    DataDir dir;
    const fs::path root = dir.path / "tree";
    const fs::path sounds = root / "Assets/App/Res/Sound";
    fs::create_directories(sounds);
    // The real clips are copied, so the damage is done to a private tree and the source tree stays
    // as it was.
    const fs::path real = fs::path(engine::AssetStore::FindSourceRoot()) / "Assets/App/Res/Sound";
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "quizright.ogg") fs::copy_file(entry.path(), sounds / entry.path().filename());
    // Truncating replaces the copied click. The text starts with the Ogg page marker but holds no
    // valid page, so this clip is present yet cannot be decoded, while quizright is absent
    // altogether.
    std::ofstream(sounds / "CommonButton.ogg", std::ios::trunc) << "OggS but not really";

    // Settings go to a sibling of the tree, and both lie under dir.path, so one removal clears
    // them.
    Game game(dir.path / "data", root.string());
    engine::LogCapture log;
    for (const char* id : {"CommonButton", "quizright"}) {
        // Three tries separate what happens per call from what happens once: the callback must run
        // each time, while the log line below must appear a single time for the clip.
        for (int i = 0; i < 3; ++i) {
            bool called = false;
            SoundMgr::PlaySound(id, [&] { called = true; });
            game.Run(0.3);
            EXPECT_TRUE(called) << id << ": the caller waiting for the end is told";
            // A mark left behind by a failed load would block the following try.
            EXPECT_FALSE(SoundMgr::IsNoOverlapPlaying(id)) << id;
        }
        EXPECT_EQ(Count(log, std::string("sound clip missing or undecodable: Assets/App/Res/Sound/") + id), 1) << id;
    }
    for (const auto& audio : SoundMgr::SoundAudioList()) EXPECT_TRUE(audio->idle);
    // The good clips still play.
    const std::int64_t before = game.Now();
    EXPECT_NE(SoundMgr::PlaySound("quizwrong"), nullptr);
    game.Run(0.3);
    EXPECT_GT(Rms(before, game.Now()), kAudible);
}

TEST(SoundMgrTest, AManuallyRecoveredEffectStaysBusyUntilItsOwnerStopsIt) {
    DataDir dir;
    Game game(dir.path);
    // The final argument asks for manual recovery: the channel is not returned to the pool when
    // its clip ends, so the caller must keep the pointer and pass it to StopSound.
    SoundMgr::MyAudio* audio = SoundMgr::PlaySound("opencard", nullptr, false, true);
    ASSERT_NE(audio, nullptr);
    game.Run(3.0);
    EXPECT_FALSE(audio->idle);
    SoundMgr::MyAudio* other = SoundMgr::PlaySound("opencard");
    EXPECT_NE(other, audio) << "a channel its owner still holds is not handed out";
    SoundMgr::StopSound(audio);
    EXPECT_TRUE(audio->idle);
}

// The pause comes before the first frame after PlaySound, so it has to hold a channel that is
// still loading, not just one that is sounding.
TEST(SoundMgrTest, PausedChannelsHoldAndResume) {
    DataDir dir;
    Game game(dir.path);
    SoundMgr::MyAudio* audio = SoundMgr::PlaySound("levelsuccess");
    ASSERT_NE(audio, nullptr);
    SoundMgr::PauseSoundAll();
    game.Run(3.0);  // the clip arrives while paused and waits
    EXPECT_FALSE(audio->idle);
    std::int64_t before = game.Now();
    game.Run(0.3);
    EXPECT_LT(Rms(before, game.Now()), 0.0005);
    SoundMgr::ResumeSoundAll();
    // The position is taken again so the silent stretch does not dilute the Rms of the resumed
    // clip.
    before = game.Now();
    game.Run(0.5);
    EXPECT_GT(Rms(before, game.Now()), kAudible);
    game.Run(3.0);
    EXPECT_TRUE(audio->idle);
}

// Each change of volume or mute is followed by a new t, so each window holds output mixed under
// one setting. An old start position would mix loud and silent stretches.
TEST(SoundMgrTest, MutedSilencesEverythingAndVolumesApplyAtOnce) {
    DataDir dir;
    Game game(dir.path);
    SoundMgr::SetBgmVolume(0);
    SoundMgr::PlayBgm("bgm1");
    game.Run(1.0);
    ASSERT_TRUE(SoundMgr::IsBgmPlaying()) << "at volume 0 the music still plays";
    std::int64_t t = game.Now();
    game.Run(0.5);
    EXPECT_LT(Rms(t, game.Now()), 0.0005);
    SoundMgr::SetBgmVolume(1);
    t = game.Now();
    game.Run(0.5);
    const double full = Rms(t, game.Now());
    EXPECT_GT(full, kAudible) << "turning the music up is heard at once";
    SoundMgr::SetMuted(true);
    t = game.Now();
    // Started while muted, so the mute has to cover new effects as well as the music already
    // playing.
    SoundMgr::PlaySound("GetGold");
    game.Run(0.5);
    EXPECT_LT(Rms(t, game.Now()), 0.0005);
    SoundMgr::SetMuted(false);
    t = game.Now();
    game.Run(0.5);
    EXPECT_GT(Rms(t, game.Now()), kAudible);
}

// Three runs over one folder: the first stores values that differ from the defaults, the second
// reads them and switches the two flags off, and the third checks that switching off removed their
// keys.
TEST(SoundMgrTest, StoredSettingsSurviveARestart) {
    DataDir dir;
    {
        Game game(dir.path);
        SoundMgr::SetBgmVolume(0.25f);
        SoundMgr::SetSoundVolume(0.5f);
        SoundMgr::SetMuted(true);
        SoundMgr::SetVibrateDisabled(true);
    }
    {
        Game game(dir.path);
        EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 0.25f);
        EXPECT_FLOAT_EQ(SoundMgr::SoundVolume(), 0.5f);
        EXPECT_TRUE(SoundMgr::Muted());
        EXPECT_TRUE(SoundMgr::VibrateDisabled());
        EXPECT_EQ(engine::SettingsStore::GetInt("VibrateDisabled"), 1);
        // Muted from the first frame of the new run.
        const std::int64_t t = game.Now();
        SoundMgr::PlaySound("levelsuccess");
        game.Run(0.5);
        EXPECT_LT(Rms(t, game.Now()), 0.0005);
        SoundMgr::SetMuted(false);
        SoundMgr::SetVibrateDisabled(false);
    }
    {
        Game game(dir.path);
        EXPECT_FALSE(SoundMgr::Muted());
        EXPECT_FALSE(SoundMgr::VibrateDisabled());
        // A cleared switch is kept as a missing key, not as a stored 0, so HasKey must be false as
        // well.
        EXPECT_FALSE(engine::SettingsStore::HasKey("VibrateDisabled"));
        EXPECT_FALSE(engine::SettingsStore::HasKey(SoundMgr::kMutedKey));
    }
}

// Rms is proportional to amplitude, so a volume of 0.25 should give a quarter of the level, here
// accepted from 0.22 to 0.28.
TEST(SoundMgrTest, TheEffectVolumeScalesWhatIsHeard) {
    DataDir dir;
    Game game(dir.path);
    double loud = 0, soft = 0;
    for (float volume : {1.f, 0.25f}) {
        SoundMgr::SetSoundVolume(volume);
        const std::int64_t t = game.Now();
        ASSERT_NE(SoundMgr::PlaySound("levelfailed"), nullptr);
        // Both passes measure the same length of the same clip, so any silence after its end
        // lowers both values alike and cancels out in the ratio.
        game.Run(2.0);
        (volume == 1.f ? loud : soft) = Rms(t, game.Now());
    }
    EXPECT_NEAR(soft / loud, 0.25, 0.03);
}

TEST(SoundMgrTest, LosingFocusOrPausingHoldsTheSoundUntilTheGameIsBack) {
    // The lambdas capture nothing, which lets them convert to plain function pointers. Note the
    // opposite senses: leaving is false for focus but true for pause.
    struct Case {
        const char* name;
        void (*leave)();
        void (*back)();
    };
    const Case cases[] = {
        {"focus", [] { frame::GameManager::Instance().OnApplicationFocus(false); },
         [] { frame::GameManager::Instance().OnApplicationFocus(true); }},
        {"pause", [] { frame::GameManager::Instance().OnApplicationPause(true); },
         [] { frame::GameManager::Instance().OnApplicationPause(false); }},
    };
    for (const Case& c : cases) {
        DataDir dir;
        Game game(dir.path);
        SoundMgr::PlayBgm("bgm1");
        game.Run(1.5);
        ASSERT_TRUE(SoundMgr::IsBgmPlaying()) << c.name;
        c.leave();
        SoundMgr::PlaySound("levelsuccess");  // a sound started while away waits too
        std::int64_t t = game.Now();
        game.Run(1.0);
        EXPECT_LT(Rms(t, game.Now()), 0.0005) << c.name;
        c.back();
        // Taken after the return, so the window leaves out the second of silence just checked.
        t = game.Now();
        game.Run(0.5);
        EXPECT_GT(Rms(t, game.Now()), kAudible) << c.name;
        EXPECT_TRUE(SoundMgr::IsBgmPlaying()) << c.name;
    }
}

TEST(SoundMgrTest, TheMusicLoopsWithoutASeam) {
    DataDir dir;
    Game game(dir.path);
    SoundMgr::PlayBgm("bgm1");
    std::int64_t start = -1;
    // Steps a single frame at a time, for at most 30 frames, so start is the mixer position at
    // which the music began. The seam is located from it, so a coarser step would shift the
    // measurements.
    for (int i = 0; i < 30 && start < 0; ++i) {
        game.Run(1.0 / 60);
        if (SoundMgr::IsBgmPlaying()) start = game.Now();  // the mixer was held where the music began
    }
    ASSERT_GE(start, 0);
    // In output frames: 76.5 s * 44100 per second = 3373650.
    const std::int64_t loop = 3373650;  // the file's LOOPLENGTH: 76.5 s
    // 79.0 s reaches past the seam at 76.5 s and the 2.0 s needed after it. Steps of 0.1 s take
    // 790 frames instead of the 4740 needed at 1/60 s.
    game.Run(79.0, 0.1);
    const std::vector<std::int16_t> out = SoundMgr::CapturedOutput();
    // The samples are interleaved stereo, hence the factor 2. This bound also keeps the direct
    // indexing below inside the vector, as k stays under Frames(1.5).
    ASSERT_GT(out.size(), static_cast<size_t>(start + loop + Frames(2.0)) * 2);
    // Over the seam the music never drops out...
    for (std::int64_t at = start + loop - Frames(1.0); at < start + loop + Frames(1.0); at += Frames(0.1))
        EXPECT_GT(Rms(at, at + Frames(0.1)), 0.001) << "quiet at " << at - start;
    // ...and what follows it is the piece from its loop start again.
    double diff = 0, signal = 0;
    // Compares one second of music with the same second one loop later. Doubling the frame index
    // picks the first channel of each pair.
    for (std::int64_t k = Frames(0.5); k < Frames(1.5); ++k) {
        const double a = out[static_cast<size_t>(start + k) * 2];
        const double b = out[static_cast<size_t>(start + loop + k) * 2];
        diff += (a - b) * (a - b);
        signal += a * a;
    }
    ASSERT_GT(signal, 0);
    // The difference is taken relative to the signal, so the limit is 5 % of the music's own
    // level, however loud the piece is.
    EXPECT_LT(std::sqrt(diff / signal), 0.05);
}

TEST(SoundMgrTest, UIClicksAndVibrationReachTheirDevices) {
    DataDir dir;
    Game game(dir.path);
    auto recording = std::make_unique<engine::platform::RecordingHaptics>();
    // The raw pointer is taken before the move hands ownership to the service; it stays usable
    // only while the service keeps that recorder.
    auto* haptics = recording.get();
    game.ctx.Get<engine::platform::HapticsService>().Use(std::move(recording));

    const std::int64_t t = game.Now();
    ui::UIFeedback::PlaySound("CommonButton");
    game.Run(0.2);
    EXPECT_GT(Rms(t, game.Now()), kAudible);

    using ui::HapticType;
    const HapticType types[] = {HapticType::Selection,   HapticType::Success,      HapticType::Warning,
                                HapticType::Failure,     HapticType::LightImpact,  HapticType::MediumImpact,
                                HapticType::HeavyImpact};
    for (HapticType type : types) ui::UIFeedback::Vibrate(type);
    ui::UIFeedback::Vibrate(HapticType::None);
    // Seven types give seven pulses, so None must add nothing. It is an ASSERT because fixed
    // positions 4 to 6 are read below; they match light, medium and heavy as long as the order of
    // types is kept.
    ASSERT_EQ(haptics->played.size(), std::size(types));
    for (const auto& pulse : haptics->played) {
        EXPECT_GT(pulse.strength, 0.f);
        EXPECT_LE(pulse.strength, 1.f);
        EXPECT_GT(pulse.milliseconds, 0);
    }
    // Impacts grow from light to heavy.
    EXPECT_LT(haptics->played[4].strength, haptics->played[5].strength);
    EXPECT_LT(haptics->played[5].strength, haptics->played[6].strength);

    SoundMgr::SetVibrateDisabled(true);
    ui::UIFeedback::Vibrate(HapticType::HeavyImpact);
    EXPECT_EQ(haptics->played.size(), std::size(types)) << "the vibration switch is honoured";
}

// Builds the context by hand because Game chooses an in-memory output, which would hide the case
// of having no device. The second Initialize checks that repeating the call does not repeat the
// message.
TEST(SoundMgrTest, WithoutADeviceTheGameSaysOnceThatItIsMuted) {
    DataDir dir;
    engine::LogCapture log;
    {
        engine::Context ctx;
        ctx.GetClock().SetVirtual(true);
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.path.string());
        SoundMgr::Initialize();
        SoundMgr::Initialize();
        ctx.Frame().RunFrames(10, 1.0 / 60);
    }
    EXPECT_EQ(Count(log, "the game runs muted"), 1);
}

TEST(SoundMgrTest, DamagedMusicIsLoggedOnceStopsAndTheEffectsPlayOn) {
    const fs::path real = fs::path(engine::AssetStore::FindSourceRoot()) / "Assets/App/Res/Sound";
    std::ifstream in(real / "bgm1.ogg", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<size_t> pages;
    // Each Ogg page starts with this marker, so the list holds the page starts, and the search
    // resumes one byte after each hit.
    for (size_t at = good.find("OggS"); at != std::string::npos; at = good.find("OggS", at + 1)) pages.push_back(at);
    ASSERT_GT(pages.size(), 20u);
    const size_t middle = pages[pages.size() / 2];
    struct Case {
        const char* name;
        std::string bytes;
        bool startsPlaying;  // the damage is found only when the music reaches it
    };
    std::string flipped = good;
    // Changes two bits inside the middle page. Ogg pages carry a checksum, so a decoder can notice
    // the change.
    flipped[middle + 100] = static_cast<char>(flipped[middle + 100] ^ 0x21);
    std::string lost = good;
    // Removes everything from one page marker to the next. The pages left are whole in themselves,
    // so only the gap between them betrays the loss, which is why this case starts playing.
    lost.erase(middle, pages[pages.size() / 2 + 1] - middle);
    const Case cases[] = {
        {"a damaged page", flipped, false},
        {"a lost page", lost, true},
        {"cut short", good.substr(0, middle + 50), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir dir;
        const fs::path root = dir.path / "tree";
        const fs::path sounds = root / "Assets/App/Res/Sound";
        fs::create_directories(sounds);
        for (const auto& entry : fs::directory_iterator(real)) fs::copy_file(entry.path(), sounds / entry.path().filename());
        std::ofstream(sounds / "bgm1.ogg", std::ios::binary | std::ios::trunc) << c.bytes;

        Game game(dir.path / "data", root.string());
        engine::LogCapture log;
        SoundMgr::PlayBgm("bgm1");
        game.Run(1.0);
        EXPECT_EQ(SoundMgr::IsBgmPlaying(), c.startsPlaying);
        // 600 steps of 0.1 s. By then all three cases must have ended in the same state, whether
        // the music stopped midway or never started.
        game.Run(60.0, 0.1);  // past the middle of the piece
        EXPECT_FALSE(SoundMgr::IsBgmPlaying());
        EXPECT_EQ(Count(log, "sound clip missing or undecodable: Assets/App/Res/Sound/bgm1.ogg ("), 1);
        // Silent from there on, and a pause and return of the game do not bring the damage back.
        frame::GameManager::Instance().OnApplicationPause(true);
        frame::GameManager::Instance().OnApplicationPause(false);
        game.Run(0.5);
        const std::int64_t t = game.Now();
        game.Run(0.5);
        EXPECT_LT(Rms(t, game.Now()), 0.0005);
        // The shorter text matches a report about any clip, so a second line for the music, or one
        // for another clip, would fail here.
        EXPECT_EQ(Count(log, "sound clip missing or undecodable"), 1);
        const std::int64_t before = game.Now();
        EXPECT_NE(SoundMgr::PlaySound("quizwrong"), nullptr);
        game.Run(0.3);
        EXPECT_GT(Rms(before, game.Now()), kAudible) << "the effects still play";
    }
}
