#pragma once
// The content check as a whole: the compiled tables, the asset files they name, the quoted
// verses and the staging question spreadsheets of content/questions.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "contentcheck/Report.h"
#include "contentcheck/Rules.h"
#include "contentcheck/Verses.h"

namespace contentcheck {

struct Options {
    std::filesystem::path tablesDir;  // compiled table files; empty: no table checks
    std::filesystem::path assetsDir;  // the Assets/ folder; empty: no file checks
    std::vector<std::filesystem::path> questionFiles;  // staging spreadsheets
    bool verses = true;
};

// Reads a staging spreadsheet (header "Tier,Question,Pool,Right,Describe", Tier 1 to 5) into
// items; bad rows are reported and left out.
std::vector<QuizItem> ReadStagingQuestions(const std::filesystem::path& file, Report& report);

// Runs every check the options allow; `source` answers the verse lookups (nullptr: skip them
// with a notice). Writes a summary line per part to `out`.
void RunChecks(const Options& options, VerseSource* source, Report& report, std::ostream& out);

// The command line: contentcheck [--tables DIR] [--assets DIR] [--questions FILE_OR_DIR]...
// [--no-verses]. Returns 0 when the content passes, 1 when it does not, 2 on a usage error.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace contentcheck
