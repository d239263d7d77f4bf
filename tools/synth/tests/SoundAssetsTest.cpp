// Listens to the committed sounds the way the game plays them: every id the game passes must have a
// row in the sound table whose file the game's decoder takes, short effects must be short, nothing may clip
// or be silent, effects must stand above the music, the music must loop without a seam, and each
// file must still be what the synthesiser renders for its id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "synth/Measure.h"
#include "synth/Sounds.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = audio::kMixRate;
constexpr const char* kMusicId = "bgm1";
// Every sound id the game passes to the sound manager.
const char* const kGameSounds[] = {"CommonButton", "PopPanel", "answershow", "quizright",   "quizwrong",
                                   "fuhuo",        "hint",     "CurrencyConsume", "levelsuccess", "levelfailed",
                                   "box",          "opencard", "boxopen",  "GetGold",     kMusicId};

fs::path SourceDir() {
    const char* dir = std::getenv("LAMPLIGHT_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

struct SoundRow {
    std::string res;
    double volume = 0;
    bool noOverlap = false;
    double noOverlapTime = 0;
    double Gain() const { return volume == 0 ? 1.0 : volume; }  // 0 means full volume
};

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

bool ParseBool(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s == "true" || s == "1";
}

// The sound table's source: the row naming the fields, then one row per sound.
std::map<std::string, SoundRow> ReadSoundTable(std::string& error) {
    std::map<std::string, SoundRow> rows;
    std::ifstream in(SourceDir() / "content/tables/tbsound.csv");
    if (!in) {
        error = "content/tables/tbsound.csv is missing";
        return rows;
    }
    std::map<std::string, size_t> column;
    std::string line;
    while (std::getline(in, line)) {
        const auto cells = SplitCsv(line);
        if (column.empty()) {
            for (size_t i = 0; i < cells.size(); ++i) column[cells[i]] = i;
            if (!column.count("Id") || !column.count("Res")) column.clear();
            continue;
        }
        auto cell = [&](const char* name) -> std::string {
            auto it = column.find(name);
            return it != column.end() && it->second < cells.size() ? cells[it->second] : std::string();
        };
        const std::string id = cell("Id");
        if (id.empty() || id[0] == '#') continue;
        if (rows.count(id)) error += "duplicate id " + id + "; ";
        SoundRow& r = rows[id];
        r.res = cell("Res");
        r.volume = std::atof(cell("Volume").c_str());
        r.noOverlap = ParseBool(cell("NoOverlap"));
        r.noOverlapTime = std::atof(cell("NoOverlapTime").c_str());
    }
    if (column.empty()) error = "tbsound.csv has no header row with Id and Res";
    return rows;
}

class SoundAssets : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tableError_ = new std::string;
        table_ = new std::map<std::string, SoundRow>(ReadSoundTable(*tableError_));
    }
    static void TearDownTestSuite() {
        delete table_;
        delete tableError_;
    }

    static const SoundRow* Row(const std::string& id) {
        auto it = table_->find(id);
        return it == table_->end() ? nullptr : &it->second;
    }
    static fs::path PathOf(const SoundRow& row) { return SourceDir() / "Assets/App/Res/Sound" / row.res; }

    static std::shared_ptr<const std::vector<std::uint8_t>> Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                 std::istreambuf_iterator<char>());
    }
    // Decodes a file as the game loads an effect; one side of it (the sounds are mono, spread to
    // both sides). Empty, with the reason in decodeError_, when it does not decode.
    static std::vector<float> Decode(const fs::path& path) {
        std::vector<float> out;
        const auto clip = audio::DecodeClip(std::span(*Bytes(path)), decodeError_);
        if (!clip) return out;
        out.reserve(static_cast<size_t>(clip->Frames()));
        for (size_t i = 0; i < clip->samples.size(); i += audio::kMixChannels) out.push_back(clip->samples[i] / 32768.0f);
        return out;
    }
    static inline std::string decodeError_;

    static std::map<std::string, SoundRow>* table_;
    static std::string* tableError_;
};
std::map<std::string, SoundRow>* SoundAssets::table_ = nullptr;
std::string* SoundAssets::tableError_ = nullptr;

TEST_F(SoundAssets, TableNamesEveryGameSoundWithSaneRules) {
    ASSERT_TRUE(tableError_->empty()) << *tableError_;
    for (const char* id : kGameSounds) {
        SCOPED_TRACE(id);
        const SoundRow* row = Row(id);
        ASSERT_NE(row, nullptr) << "no row in tbsound.csv";
        EXPECT_TRUE(fs::is_regular_file(PathOf(*row))) << PathOf(*row);
        EXPECT_GE(row->volume, 0.0);
        EXPECT_LE(row->volume, 1.0);
        EXPECT_GE(row->noOverlapTime, 0.0);
        if (!row->noOverlap) {
            EXPECT_EQ(row->noOverlapTime, 0.0) << "an overlap window on a sound that may overlap";
        }
    }
    // The music is never started as an effect, so a no-overlap window on it would mean nothing.
    ASSERT_NE(Row(kMusicId), nullptr);
    EXPECT_FALSE(Row(kMusicId)->noOverlap);
}

TEST_F(SoundAssets, EffectsAreShortCleanAndAudible) {
    for (const char* id : kGameSounds) {
        if (std::string(id) == kMusicId) continue;
        SCOPED_TRACE(id);
        const SoundRow* row = Row(id);
        ASSERT_NE(row, nullptr);
        const auto s = Decode(PathOf(*row));
        ASSERT_FALSE(s.empty()) << decodeError_;
        const auto l = synth::Measure(s, kRate);
        EXPECT_LE(l.seconds, 1.5);
        EXPECT_GE(l.seconds, 0.02);
        EXPECT_LE(synth::ToDb(l.peak), -1.0) << "clips or is about to";
        EXPECT_GE(synth::ToDb(l.loudestRms), -30.0) << "nearly silent";
        // Faded edges: the sound neither starts nor stops with a jump.
        const size_t edge = kRate / 1000;
        float head = 0, tail = 0;
        for (size_t i = 0; i < std::min(s.size(), size_t{8}); ++i) head = std::max(head, std::fabs(s[i]));
        for (size_t i = s.size() - std::min(s.size(), edge); i < s.size(); ++i) tail = std::max(tail, std::fabs(s[i]));
        EXPECT_LE(head, 0.05 * l.peak + 0.002);
        EXPECT_LE(tail, 0.05 * l.peak + 0.002);
    }
}

TEST_F(SoundAssets, MusicLoopsSeamlesslyForAMinuteBelowTheEffects) {
    const SoundRow* music = Row(kMusicId);
    ASSERT_NE(music, nullptr);
    const fs::path path = PathOf(*music);
    // The game streams it on the music channel.
    std::string error;
    const auto stream = audio::MusicStream::Open(Bytes(path), error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_GE(stream->Seconds(), 60.0);

    const auto s = Decode(path);
    ASSERT_FALSE(s.empty()) << decodeError_;
    const auto l = synth::Measure(s, kRate);
    EXPECT_GE(l.seconds, 60.0);
    EXPECT_LE(synth::ToDb(l.peak), -1.0);
    EXPECT_GE(synth::ToDb(l.rms), -40.0);

    const auto seam = synth::MeasureSeam(s);
    EXPECT_TRUE(seam.Continuous()) << "step " << seam.step << ", bend " << seam.bend << ", typical step "
                                   << seam.typicalStep;
    // The seam is also free of a level change: the loudness just before and just after it match.
    const size_t w = kRate / 2;
    const auto before = synth::Measure(std::span(s).last(w), kRate), after = synth::Measure(std::span(s).first(w), kRate);
    EXPECT_NEAR(synth::ToDb(before.rms), synth::ToDb(after.rms), 3.0);

    // Each effect at its table volume stands at least 6 dB above the music's level at its own.
    const double musicDb = synth::ToDb(l.rms * music->Gain());
    for (const char* id : kGameSounds) {
        if (std::string(id) == kMusicId || !Row(id)) continue;
        const auto e = synth::Measure(Decode(PathOf(*Row(id))), kRate);
        EXPECT_GE(synth::ToDb(e.loudestRms * Row(id)->Gain()), musicDb + 6.0) << id;
    }
}

// A sound changed in the synthesiser but not rendered again (or a file edited by hand) shows up as a
// decoded file that no longer matches a fresh render beyond the coding noise.
class SoundIsCurrent : public SoundAssets, public testing::WithParamInterface<std::string> {};

TEST_P(SoundIsCurrent, CommittedFileMatchesAFreshRender) {
    const SoundRow* row = Row(GetParam());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->res, GetParam() + ".ogg") << "the synthesiser names each file after its id";
    const auto decoded = Decode(PathOf(*row));
    ASSERT_FALSE(decoded.empty()) << decodeError_;
    const auto& catalogue = synth::Catalogue();
    const auto def = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& d) { return d.id == GetParam(); });
    ASSERT_NE(def, catalogue.end()) << "the synthesiser has no sound of this id";
    const auto fresh = synth::Render(*def);
    ASSERT_EQ(decoded.size(), fresh.size());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
        signal += static_cast<double>(fresh[i]) * fresh[i];
        noise += (static_cast<double>(decoded[i]) - fresh[i]) * (static_cast<double>(decoded[i]) - fresh[i]);
    }
    // Coding leaves 20-30 dB for tones and about 11 dB for noise-like sounds (the codec keeps a noise's
    // spectrum, not its waveform); any changed sound falls near 0 dB.
    EXPECT_GE(10 * std::log10(signal / std::max(noise, 1e-20)), 8.0) << "signal to difference ratio in dB";
}

INSTANTIATE_TEST_SUITE_P(Every, SoundIsCurrent, testing::ValuesIn(std::vector<std::string>(std::begin(kGameSounds), std::end(kGameSounds))),
                         [](const auto& info) { return info.param; });

}  // namespace
