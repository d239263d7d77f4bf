#include "contentcheck/Rules.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <system_error>

namespace contentcheck {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// "John 3:16", "1 Corinthians 13:4", "Song of Solomon 2:4".
const std::regex& PassagePattern() {
    static const std::regex re(R"(([1-3] )?[A-Z][A-Za-z]+( of [A-Z][a-z]+)? \d+:\d+)");
    return re;
}

}  // namespace

std::string QuestionKey(const std::string& question) {
    std::string key;
    for (unsigned char c : question) {
        if (c >= 0x80 || (c >= '0' && c <= '9')) {
            key += static_cast<char>(c);
        } else if (c >= 'a' && c <= 'z') {
            key += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

void RequireText(const std::string& where, const std::string& field, const std::string& value, Report& report) {
    if (Trim(value).empty()) report.Fail(where, field + " is empty");
}

void CheckQuizItems(const std::vector<QuizItem>& items, Report& report) {
    std::map<std::string, std::string> seen;  // question key -> where it first appeared
    for (const QuizItem& item : items) {
        RequireText(item.where, "Question", item.question, report);
        RequireText(item.where, "Right", item.right, report);
        if (item.describe) {
            RequireText(item.where, "Describe", *item.describe, report);
            if (!Trim(*item.describe).empty() && !std::regex_search(*item.describe, PassagePattern())) {
                report.Fail(item.where, "Describe names no passage (\"Book chapter:verse\")");
            }
        }
        if (item.pool.empty()) {
            report.Fail(item.where, "Pool is empty");
        } else if (item.pool.size() < 2) {
            report.Fail(item.where, "Pool has only one option");
        }

        std::set<std::string> options;
        for (size_t i = 0; i < item.pool.size(); ++i) {
            const std::string& option = item.pool[i];
            if (Trim(option).empty()) {
                report.Fail(item.where, "option " + std::to_string(i + 1) + " of Pool is empty");
                continue;
            }
            if (!options.insert(Lower(option)).second) {
                report.Fail(item.where, "two options are equal: " + Quoted(option));
            }
        }

        if (!Trim(item.right).empty()) {
            const std::string right = Lower(item.right);
            const auto hits = std::count_if(item.pool.begin(), item.pool.end(),
                                            [&](const std::string& o) { return Lower(o) == right; });
            if (hits == 0) {
                report.Fail(item.where, "Right " + Quoted(item.right) + " is not among the options");
            } else if (hits > 1) {
                report.Fail(item.where, "Right " + Quoted(item.right) + " is among the options " +
                                            std::to_string(hits) + " times");
            }
        }

        const std::string key = QuestionKey(item.question);
        if (key.empty()) continue;
        auto [it, fresh] = seen.emplace(key, item.where);
        if (!fresh) report.Fail(item.where, "the same question as " + it->second + ": " + Quoted(item.question));
    }
}

void CheckConsecutiveIds(const std::string& table, const std::vector<int32_t>& ids, Report& report) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t want = static_cast<int32_t>(i + 1);
        if (ids[i] != want) {
            report.Fail(table, "record " + std::to_string(i + 1) + " has Id " + std::to_string(ids[i]) +
                                   "; ids must run 1, 2, 3 … in order");
            return;  // every later id would repeat the same finding
        }
    }
}

void CheckLevels(const std::vector<LevelRow>& levels, size_t questionCount, Report& report) {
    std::vector<int32_t> ids;
    long long sum = 0;
    for (const LevelRow& level : levels) {
        ids.push_back(level.id);
        const std::string where = "tblevelconfig Id " + std::to_string(level.id);
        if (level.quizNum <= 0) report.Fail(where, "QuizNum is " + std::to_string(level.quizNum));
        sum += level.quizNum;
        if (level.cardMulti.empty()) report.Fail(where, "CardMulti is empty");
        if (level.cardMulti.size() != level.cardRate.size()) {
            report.Fail(where, "CardMulti has " + std::to_string(level.cardMulti.size()) + " entries but CardRate " +
                                   std::to_string(level.cardRate.size()));
        }
        for (int32_t m : level.cardMulti) {
            if (m <= 0) report.Fail(where, "card multiplier " + std::to_string(m) + " is not positive");
        }
        for (int32_t w : level.cardRate) {
            if (w <= 0) report.Fail(where, "card weight " + std::to_string(w) + " is not positive");
        }
    }
    CheckConsecutiveIds("tblevelconfig", ids, report);
    if (sum != static_cast<long long>(questionCount)) {
        report.Fail("tblevelconfig", "the QuizNum sum is " + std::to_string(sum) + " but there are " +
                                         std::to_string(questionCount) + " questions");
    }
}

void CheckPrayerUnlocks(const std::vector<UnlockRow>& rows, Report& report) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string where = "tbprayquestion Id " + std::to_string(rows[i].id);
        if (rows[i].unlockLv < 1) report.Fail(where, "UnlockLv " + std::to_string(rows[i].unlockLv) + " is below level 1");
        if (i > 0 && rows[i].unlockLv < rows[i - 1].unlockLv) {
            report.Fail(where, "UnlockLv " + std::to_string(rows[i].unlockLv) + " is lower than " +
                                   std::to_string(rows[i - 1].unlockLv) + ", the level of the piece before");
        }
    }
}

void CheckAssetFiles(const std::filesystem::path& assetsRoot, const std::vector<AssetRef>& refs, Report& report) {
    namespace fs = std::filesystem;
    std::set<std::string> skipped;
    for (const AssetRef& ref : refs) {
        const fs::path folder = assetsRoot / ref.folder;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            if (skipped.insert(ref.folder).second) {
                report.Notice("Assets/" + ref.folder + " does not exist yet; the files it should hold are not checked");
            }
            continue;
        }
        const fs::path rel(ref.path);
        bool inside = !ref.path.empty() && rel.is_relative() && ref.path.find('\\') == std::string::npos;
        for (const auto& part : rel) inside = inside && part != ".." && part != ".";
        if (!inside) {
            report.Fail(ref.where, Quoted(ref.path) + " is not a path inside Assets/" + ref.folder);
            continue;
        }
        bool found = fs::is_regular_file(folder / rel, ec);
        for (const std::string& ext : ref.extensions) {
            if (found) break;
            found = fs::is_regular_file(folder / (ref.path + ext), ec);
        }
        if (!found) {
            std::string tried = "Assets/" + ref.folder + "/" + ref.path;
            if (!ref.extensions.empty()) {
                tried += " (with ";
                for (size_t i = 0; i < ref.extensions.size(); ++i) tried += (i ? " or " : "") + ref.extensions[i];
                tried += ")";
            }
            report.Fail(ref.where, "no file " + tried);
        }
    }
}

}  // namespace contentcheck
