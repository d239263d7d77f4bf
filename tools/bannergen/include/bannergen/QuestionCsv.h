#pragma once
// Reading the question table's source spreadsheet (CSV, header row of field names).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bannergen {

struct CsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One CSV record: its fields and the line it starts on.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// Splits CSV text into records (quoted fields with "" escapes and line breaks inside quotes,
// CRLF or LF, a leading byte-order mark skipped). Throws CsvError for an unterminated quote.
std::vector<CsvRecord> SplitCsv(const std::string& text, const std::string& source);

struct QuestionRow {
  int id = 0;
  std::string question, right, describe;
};

// Rows of CSV text: quoted fields with "" escapes and line breaks inside quotes, CRLF or LF.
// Columns are found by header name (Id, Question, Right, Describe; Right and Describe may be
// missing). Throws CsvError naming the source and line for a malformed file.
std::vector<QuestionRow> ParseQuestions(const std::string& text, const std::string& source);
std::vector<QuestionRow> ReadQuestions(const std::filesystem::path& file);

}  // namespace bannergen
