#pragma once
// The content rules, on plain rows so that the compiled tables and the staging spreadsheets of
// content/questions go through the same code.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contentcheck/Report.h"

namespace contentcheck {

// A level question or a prayer piece.
struct QuizItem {
    std::string where;
    std::string question;
    std::vector<std::string> pool;
    std::string right;
    std::optional<std::string> describe;  // prayer pieces have none
};

// Per item: no empty field or option; Right among the options exactly once, written exactly
// as the option (the game forgives case and spaces, the content does not); no two options
// equal (ignoring case); a Describe that names its passage ("Book chapter:verse"); no word of
// the right answer in the question that no wrong option has; no bracketed gloss on the right
// answer alone. Across the list: no two questions with the same text once case, spacing and
// punctuation are set aside.
void CheckQuizItems(const std::vector<QuizItem>& items, Report& report);

// Questions played close together (within `window` places, in playing order) must not share
// their right answer, nor may one's question text name another's right answer.
void CheckNeighbours(const std::vector<QuizItem>& items, Report& report, size_t window = 3);

// A question of one set (the level table) asked again in another (prayer pieces, staging).
void CheckDistinctAcross(const std::vector<QuizItem>& first, const std::vector<QuizItem>& second, Report& report);

// How often the right answer is the strictly longest option, against chance (1/options).
struct LengthBias {
    size_t items = 0;
    size_t longest = 0;
    size_t shortest = 0;
    double chance = 0;  // expected share of "longest" with options of random length
    double LongestShare() const { return items ? static_cast<double>(longest) / static_cast<double>(items) : 0; }
    double ShortestShare() const { return items ? static_cast<double>(shortest) / static_cast<double>(items) : 0; }
};
LengthBias MeasureLengthBias(const std::vector<QuizItem>& items);

// Fails when the longest option is the right one more than `tolerance` above chance (a player
// who always picks the longest would win too often); sets of fewer than 20 are not judged.
void CheckLengthBias(const std::string& set, const LengthBias& bias, Report& report, double tolerance = 0.10);

// The key the duplicate rule compares: lower-case letters and digits only (other UTF-8 kept).
std::string QuestionKey(const std::string& question);

struct LevelRow {
    int32_t id = 0;
    int32_t quizNum = 0;
    std::vector<int32_t> cardMulti;
    std::vector<int32_t> cardRate;
};

// Level ids 1, 2, 3 …; every level has questions; the QuizNum sum is the question count;
// one draw weight per card multiplier, all positive.
void CheckLevels(const std::vector<LevelRow>& levels, size_t questionCount, Report& report);

// Record ids must run 1, 2, 3 … in table order (questions are handed out by consecutive ids).
void CheckConsecutiveIds(const std::string& table, const std::vector<int32_t>& ids, Report& report);

struct UnlockRow {
    int32_t id = 0;
    int32_t unlockLv = 0;
};

// Prayer pieces unlock at non-decreasing levels, from level 1 on.
void CheckPrayerUnlocks(const std::vector<UnlockRow>& rows, Report& report);

// A file a table names: `path` relative to `folder`, itself relative to the assets root. The
// path may leave out its extension when one of `extensions` completes it.
struct AssetRef {
    std::string where;
    std::string folder;  // "App/Sprite", "App/Res/Sound"
    std::string path;
    std::vector<std::string> extensions;  // e.g. ".svg", ".png"; empty: the path is complete
};

// Each referenced file must exist. A folder that does not exist yet is skipped with one
// notice (the pictures and sounds arrive with their own work).
void CheckAssetFiles(const std::filesystem::path& assetsRoot, const std::vector<AssetRef>& refs, Report& report);

// A field that must not be empty (after trimming spaces).
void RequireText(const std::string& where, const std::string& field, const std::string& value, Report& report);

}  // namespace contentcheck
