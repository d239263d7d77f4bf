/*
 * Loads the game's tables or reads staging CSV files of questions, turns their rows into plain
 * items and hands those to the rule, font and verse checks, which add what they find to one shared
 * Report. Main reads the arguments, probes diatheke and calls RunChecks; RunChecks takes the
 * tables first, because the level questions CheckTables returns are then compared with the staged
 * ones. Figures go to out, while notices and failures wait in the Report until Main prints them to
 * err at the end. The exit code is 2 for wrong usage, 1 when a check failed and 0 otherwise.
 */
#include "contentcheck/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "cfg/ByteBuf.h"
#include "contentcheck/Fonts.h"
#include "cfg/Tables.h"
#include "tablegen/Csv.h"

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

// Cuts a pool cell at each bar and keeps empty parts, so "Ark||Dove" gives "Ark", "" and "Dove"
// and CheckQuizItems can name the empty option. An empty cell gives one empty option, not none.
std::vector<std::string> SplitPool(const std::string& pool) {
    std::vector<std::string> options;
    size_t start = 0;
    for (;;) {
        const size_t bar = pool.find('|', start);
        options.push_back(pool.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return options;
}

// Reads raw bytes, as text mode could change line ends on some platforms. Nothing means the file
// did not open, while an empty file gives an empty string.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Where(const char* table, int32_t id) { return std::string(table) + " Id " + std::to_string(id); }
std::string Where(const char* table, const std::string& id) { return std::string(table) + " Id " + id; }

// Builds the tables through a loader that reads each file from dir. The loader throws on an
// unreadable file, and the handler turns that, like an error in the data itself, into one failure
// for the directory, so the caller gets null rather than an exception.
std::unique_ptr<cfg::Tables> LoadTables(const fs::path& dir, Report& report) {
    try {
        return std::make_unique<cfg::Tables>([&](const std::string& file) {
            auto bytes = ReadFile(dir / file);
            if (!bytes) throw std::runtime_error("cannot read " + (dir / file).string());
            return cfg::ByteBuf(std::vector<uint8_t>(bytes->begin(), bytes->end()));
        });
    } catch (const std::exception& e) {
        report.Fail(dir.string(), std::string("the tables do not load: ") + e.what());
        return nullptr;
    }
}

void PrintBias(const std::string& set, const LengthBias& b, std::ostream& out) {
    char line[200];
    // The shares are fractions, so 0.4 prints as 40.0%. snprintf keeps the line within the buffer;
    // a set name too long for it would cut off the end, line break included.
    std::snprintf(line, sizeof line,
                  "options: in %zu %s the right answer is the longest option in %.1f%% (%.1f%% by chance), the "
                  "shortest in %.1f%%\n",
                  b.items, set.c_str(), 100 * b.LongestShare(), 100 * b.chance, 100 * b.ShortestShare());
    out << line;
}

// Only items with an explanation are taken. The citing text is empty, so a quote must come from a
// passage the explanation names itself.
std::vector<Explanation> Explanations(const std::vector<QuizItem>& items) {
    std::vector<Explanation> e;
    for (const QuizItem& q : items) {
        if (q.describe) e.push_back({q.where, *q.describe, ""});
    }
    return e;
}

// The questions, whose quotes come from a passage the question or its explanation cites.
std::vector<Explanation> QuestionTexts(const std::vector<QuizItem>& items) {
    std::vector<Explanation> e;
    for (const QuizItem& q : items) e.push_back({q.where, q.question, q.describe.value_or("")});
    return e;
}

// The level questions, for the checks of the staging files against them.
std::vector<QuizItem> CheckTables(const cfg::Tables& t, const Options& options, VerseSource* source, Report& report,
                                  std::ostream& out) {
    // Items are kept in table order, since CheckNeighbours and CheckConsecutiveIds judge by
    // position.
    std::vector<QuizItem> questions;
    std::vector<int32_t> ids;
    for (const auto& q : t.TbQuestionConfig().DataList()) {
        questions.push_back({Where("tbquestionconfig", q.Id), q.Question, q.Pool, q.Right, q.Describe});
        ids.push_back(q.Id);
    }
    CheckQuizItems(questions, report);
    CheckNeighbours(questions, report);
    CheckConsecutiveIds("tbquestionconfig", ids, report);
    const LengthBias questionBias = MeasureLengthBias(questions);
    CheckLengthBias("tbquestionconfig", questionBias, report);

    std::vector<LevelRow> levels;
    for (const auto& l : t.TbLevelConfig().DataList()) levels.push_back({l.Id, l.QuizNum, l.CardMulti, l.CardRate});
    CheckLevels(levels, questions.size(), report);

    std::vector<QuizItem> prayers;
    std::vector<UnlockRow> unlocks;
    // The one list of ids is reused for several tables, so it has to be emptied first or the ids
    // would not restart at 1.
    ids.clear();
    for (const auto& p : t.TbPrayQuestion().DataList()) {
        // Passing no explanation, not an empty string, makes CheckQuizItems skip its Describe
        // rules for prayer pieces.
        prayers.push_back({Where("tbprayquestion", p.Id), p.Question, p.Pool, p.Right, std::nullopt});
        unlocks.push_back({p.Id, p.UnlockLv});
        ids.push_back(p.Id);
    }
    CheckQuizItems(prayers, report);
    // Each CheckQuizItems call finds repeats within its own set; this finds a prayer piece that
    // repeats a level question.
    CheckDistinctAcross(questions, prayers, report);
    const LengthBias prayerBias = MeasureLengthBias(prayers);
    CheckLengthBias("tbprayquestion", prayerBias, report);
    CheckPrayerUnlocks(unlocks, report);
    CheckConsecutiveIds("tbprayquestion", ids, report);

    std::vector<Quote> quotes;
    ids.clear();
    for (const auto& w : t.TbTheWay().DataList()) {
        const std::string where = Where("tbtheway", w.Id);
        RequireText(where, "Name1", w.Name1, report);
        RequireText(where, "Verse", w.Verse, report);
        RequireText(where, "Name2", w.Name2, report);
        // Name1 holds the citation and Verse the quoted words. The quotes are only collected here
        // and compared near the end, once it is known that there is a source.
        quotes.push_back({where, w.Name1, w.Verse});
        ids.push_back(w.Id);
    }
    CheckConsecutiveIds("tbtheway", ids, report);
    for (const auto& tip : t.TbLoadingTips().DataList()) {
        const std::string where = Where("tbloadingtips", tip.Id);
        RequireText(where, "Name", tip.Name, report);
        RequireText(where, "VERSE", tip.VERSE, report);
        quotes.push_back({where, tip.Name, tip.VERSE});
    }
    for (const auto& lan : t.TbLanguage().DataList()) {
        const std::string where = Where("tblanguage", lan.Id);
        RequireText(where, "Id", lan.Id, report);
        RequireText(where, "En", lan.En, report);
        RequireText(where, "Ch", lan.Ch, report);
    }

    std::vector<AssetRef> assets;
    for (const auto& item : t.TbItem().DataList()) {
        const std::string where = Where("tbitem", item.Id);
        RequireText(where, "Icon", item.Icon, report);
        // An empty Icon has been reported just above, so it is not looked for as a file as well.
        // Other names are tried as written, then with .svg, then with .png.
        if (!item.Icon.empty()) assets.push_back({where, "App/Sprite", item.Icon, {".svg", ".png"}});
    }
    for (const auto& sound : t.TbSound().DataList()) {
        const std::string where = Where("tbsound", sound.Id);
        RequireText(where, "Id", sound.Id, report);
        RequireText(where, "Res", sound.Res, report);
        // No extensions are given, so Res must name the file in full.
        if (!sound.Res.empty()) assets.push_back({where, "App/Res/Sound", sound.Res, {}});
    }
    // Pictures the screens build from table values: a card per multiplier, a picture per station.
    std::vector<int32_t> multipliers;
    for (const auto& l : t.TbLevelConfig().DataList()) multipliers.insert(multipliers.end(), l.CardMulti.begin(), l.CardMulti.end());
    // unique drops only equal neighbours, so the list is sorted first: 3, 2, 3 becomes 2, 3, 3 and
    // then 2, 3. Each picture is then looked for once.
    std::sort(multipliers.begin(), multipliers.end());
    multipliers.erase(std::unique(multipliers.begin(), multipliers.end()), multipliers.end());
    for (int32_t m : multipliers) {
        assets.push_back({"tblevelconfig CardMulti " + std::to_string(m), "App/Sprite/Battle", "imgMult" + std::to_string(m), {".svg", ".png"}});
    }
    for (const auto& w : t.TbTheWay().DataList()) {
        assets.push_back({Where("tbtheway", w.Id), "App/Sprite/TheWayBg", std::to_string(w.Id), {".svg", ".png"}});
    }
    if (!options.assetsDir.empty()) CheckAssetFiles(options.assetsDir, assets, report);

    // Every text a screen shows, in every language column.
    std::vector<ShownText> shown;
    auto show = [&](const std::string& where, const std::string& text) { shown.push_back({where, text}); };
    auto showQuiz = [&](const QuizItem& q) {
        show(q.where, q.question);
        // The right answer is not added on its own, because CheckQuizItems demands that it is one
        // of these options.
        for (const auto& o : q.pool) show(q.where, o);
        if (q.describe) show(q.where, *q.describe);
    };
    for (const auto& q : questions) showQuiz(q);
    for (const auto& p : prayers) showQuiz(p);
    for (const auto& w : t.TbTheWay().DataList()) {
        for (const auto* text : {&w.Name1, &w.Verse, &w.Name2}) show(Where("tbtheway", w.Id), *text);
    }
    for (const auto& tip : t.TbLoadingTips().DataList()) {
        show(Where("tbloadingtips", tip.Id), tip.Name);
        show(Where("tbloadingtips", tip.Id), tip.VERSE);
    }
    for (const auto& lan : t.TbLanguage().DataList()) {
        show(Where("tblanguage", lan.Id), lan.Ch);
        show(Where("tblanguage", lan.Id), lan.En);
    }
    if (!options.assetsDir.empty()) {
        const auto fonts = ShippedFonts(options.assetsDir);
        if (fonts.empty()) {
            report.Notice("Assets/App/Font holds no font yet; the characters of the tables are not checked");
        } else {
            const size_t chars = CheckFontCoverage(fonts, shown, report);
            out << "fonts: " << chars << " distinct characters, each in every face or in the fallback (" << fonts.size() << " fonts)\n";
        }
    }

    out << "tables: " << questions.size() << " level questions in " << levels.size() << " levels, " << prayers.size()
        << " prayer pieces, " << t.TbTheWay().DataList().size() << " stations, " << t.TbLoadingTips().DataList().size()
        << " loading tips\n";
    PrintBias("level questions", questionBias, out);
    PrintBias("prayer pieces", prayerBias, out);

    if (!options.verses) return questions;
    if (!source) {
        report.Notice("diatheke with the KJV and WEB modules is not installed; quoted verses are not compared");
        return questions;
    }
    const size_t compared = CheckQuotes(quotes, *source, report);
    out << "verses: " << compared << " of " << quotes.size() << " quotes compared with the translation they cite\n";
    const size_t explained = CheckExplanationQuotes(Explanations(questions), *source, report);
    out << "explanations: " << explained << " quotes compared with the passages they cite\n";
    const size_t asked = CheckExplanationQuotes(QuestionTexts(questions), *source, report);
    out << "questions: " << asked << " quotes compared with the passages they or their explanations cite\n";
    // A prayer piece has no explanation: a question that quotes cites its passage itself.
    const size_t prayed = CheckExplanationQuotes(QuestionTexts(prayers), *source, report);
    out << "prayer pieces: " << prayed << " quotes compared with the passages they cite\n";
    return questions;
}

}  // namespace

// Reads one CSV file of questions into items. An unreadable file, a CSV error or a wrong header
// gives a failure and no items; a bad row gives a failure of its own and the rows after it are
// still read, so one run can show many problems.
std::vector<QuizItem> ReadStagingQuestions(const fs::path& file, Report& report) {
    const std::string name = file.string();
    std::vector<QuizItem> items;
    const auto text = ReadFile(file);
    if (!text) {
        report.Fail(name, "cannot read the file");
        return items;
    }
    std::vector<tablegen::CsvRow> rows;
    try {
        rows = tablegen::ParseCsv(*text, name);
    } catch (const tablegen::InputError& e) {
        // The message is "file:line:column: reason"; keep its position as the place.
        const std::string message = e.what();
        // The search starts after the file name, so a ": " within the path is not taken for the
        // end of the position. "q.csv:3:7: bad quote" splits into "q.csv:3:7" and "bad quote"; the
        // 2 skips the colon and the space.
        const size_t split = message.find(": ", name.size());
        if (split == std::string::npos) {
            report.Fail(name, message);
        } else {
            report.Fail(message.substr(0, split), message.substr(split + 2));
        }
        return items;
    }
    static const std::vector<std::string> header{"Tier", "Question", "Pool", "Right", "Describe"};
    // The number of cells is compared before std::equal runs, because this form of it reads as
    // many cells as the header has and would run past a shorter row.
    if (rows.empty() || rows[0].cells.size() != header.size() ||
        !std::equal(header.begin(), header.end(), rows[0].cells.begin(),
                    [](const std::string& h, const tablegen::CsvCell& c) { return h == c.text; })) {
        report.Fail(name + ":1", "the header must be Tier,Question,Pool,Right,Describe");
        return items;
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        const tablegen::CsvRow& row = rows[i];
        const std::string where = name + ":" + std::to_string(row.line);
        if (row.cells.size() != header.size()) {
            report.Fail(where, "has " + std::to_string(row.cells.size()) + " fields instead of 5");
            continue;
        }
        const std::string& tier = row.cells[0].text;
        // The length test refuses "" and "12". A wrong tier does not drop the row, so its other
        // cells are still checked; the tier itself is not kept in the item.
        if (tier.size() != 1 || tier[0] < '1' || tier[0] > '5') report.Fail(where, "Tier \"" + tier + "\" is not 1 to 5");
        items.push_back({where, row.cells[1].text, SplitPool(row.cells[2].text), row.cells[3].text, row.cells[4].text});
        // SplitPool turns an empty cell into one empty option. Clearing it makes CheckQuizItems
        // report "Pool is empty" instead of a single option that is empty.
        if (row.cells[2].text.empty()) items.back().pool.clear();
    }
    return items;
}

// Runs the parts the options ask for. source may be null, which leaves the verse checks out.
// Without tables, or when they do not load, levelQuestions stays empty and the comparison with
// staged questions has nothing to match.
void RunChecks(const Options& options, VerseSource* source, Report& report, std::ostream& out) {
    std::vector<QuizItem> levelQuestions;
    if (!options.tablesDir.empty()) {
        if (auto tables = LoadTables(options.tablesDir, report)) {
            levelQuestions = CheckTables(*tables, options, source, report, out);
        }
    }
    if (!options.questionFiles.empty()) {
        // One set across the files, so the same question written twice for different parts is found.
        std::vector<QuizItem> staged;
        for (const fs::path& file : options.questionFiles) {
            auto items = ReadStagingQuestions(file, report);
            out << "staging: " << file.string() << ": " << items.size() << " questions\n";
            staged.insert(staged.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        }
        CheckQuizItems(staged, report);
        CheckDistinctAcross(levelQuestions, staged, report);
        if (options.verses && source) {
            const size_t explained = CheckExplanationQuotes(Explanations(staged), *source, report);
            out << "staging explanations: " << explained << " quotes compared with the passages they cite\n";
            const size_t asked = CheckExplanationQuotes(QuestionTexts(staged), *source, report);
            out << "staging questions: " << asked << " quotes compared with the passages they or their explanations cite\n";
        }
    }
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    auto usage = [&] {
        err << "usage: contentcheck [--tables DIR] [--assets DIR] [--questions FILE_OR_DIR]... [--no-verses]\n";
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches none of the branches below and ends
        // in the usage text.
        const bool hasValue = i + 1 < args.size();
        if (a == "--no-verses") {
            options.verses = false;
        } else if (a == "--tables" && hasValue) {
            options.tablesDir = args[++i];
        } else if (a == "--assets" && hasValue) {
            options.assetsDir = args[++i];
        } else if (a == "--questions" && hasValue) {
            const fs::path p = args[++i];
            // With an error code, is_directory answers false for a missing path instead of
            // throwing. The path is then kept as a file, and ReadStagingQuestions reports that it
            // cannot be read.
            std::error_code ec;
            if (fs::is_directory(p, ec)) {
                std::vector<fs::path> files;
                for (const auto& entry : fs::directory_iterator(p, ec)) {
                    if (entry.path().extension() == ".csv") files.push_back(entry.path());
                }
                // A directory is listed in no fixed order. Sorting keeps the output the same from
                // run to run, and with it which of two equal questions counts as the repeat.
                std::sort(files.begin(), files.end());
                options.questionFiles.insert(options.questionFiles.end(), files.begin(), files.end());
            } else {
                options.questionFiles.push_back(p);
            }
        } else {
            return usage();
        }
    }
    // --assets alone is not enough, because the file names and the characters to look for come
    // from the tables.
    if (options.tablesDir.empty() && options.questionFiles.empty()) return usage();

    DiathekeSource diatheke;
    // With --no-verses the left side is false, so diatheke is not started even for the probe. The
    // pointer refers to the local object, which outlives RunChecks.
    VerseSource* source = options.verses && diatheke.Available() ? &diatheke : nullptr;
    Report report;
    RunChecks(options, source, report, out);
    if (source) out << "diatheke: " << diatheke.Calls() << " calls\n";
    report.Print(err);
    if (!report.Ok()) {
        err << "contentcheck: " << report.Failures().size() << " problem(s) in the content\n";
        return 1;
    }
    out << "contentcheck: the content passes\n";
    return 0;
}

}  // namespace contentcheck
