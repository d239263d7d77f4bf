/*
 * Turns CSV text into question rows, or throws CsvError at the first problem. ReadQuestions loads
 * the bytes, ParseQuestions checks the header and ids, and SplitCsv does the character-level
 * splitting. The line number SplitCsv stores in each record is what lets ParseQuestions point its
 * row errors at a place in the file.
 */
#include "bannergen/QuestionCsv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace bannergen {
std::vector<CsvRecord> SplitCsv(const std::string& text, const std::string& source) {
  std::vector<CsvRecord> out;
  CsvRecord cur{1, {}};
  std::string field;
  // any marks a record that has begun even if its field is still empty, so a lone "" or comma
  // yields a record while a blank line yields none.
  bool quoted = false, any = false;
  int line = 1, startLine = 1;
  size_t i = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;  // byte-order mark
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    // A quote opens quoting only while the field is empty; in ab"c it is kept as an ordinary
    // character.
    if (c == '"' && field.empty()) {
      quoted = any = true;
    } else if (c == ',') {
      cur.fields.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CRLF is consumed as one line end, so line rises once for it.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        cur.fields.push_back(std::move(field));
        cur.line = startLine;
        out.push_back(std::move(cur));
      }
      cur = CsvRecord{};
      field.clear();
      any = false;
      startLine = ++line;
    } else {
      field += c;
      any = true;
    }
  }
  if (quoted) throw CsvError(source + ":" + std::to_string(startLine) + ": unterminated quoted field");
  // Keeps a last record that has no line end after it.
  if (any || !field.empty()) {
    cur.fields.push_back(std::move(field));
    cur.line = startLine;
    out.push_back(std::move(cur));
  }
  return out;
}

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<QuestionRow> ParseQuestions(const std::string& text, const std::string& source) {
  auto records = SplitCsv(text, source);
  if (records.empty()) throw CsvError(source + ": empty file, no header row");
  const auto& header = records.front().fields;
  // Matches header names without regard to case and returns the first match, or -1. Right and
  // Describe may be missing.
  auto column = [&](const char* name) -> int {
    for (size_t i = 0; i < header.size(); ++i)
      if (Lower(header[i]) == name) return static_cast<int>(i);
    return -1;
  };
  int cId = column("id"), cQ = column("question"), cR = column("right"), cD = column("describe");
  if (cId < 0 || cQ < 0) throw CsvError(source + ":1: the header needs the columns Id and Question");
  std::vector<QuestionRow> rows;
  std::set<int> seen;
  for (size_t r = 1; r < records.size(); ++r) {
    const auto& rec = records[r];
    // An absent column or a row that is too short reads as an empty string.
    auto get = [&](int c) { return c >= 0 && c < static_cast<int>(rec.fields.size()) ? rec.fields[c] : std::string(); };
    std::string idText = get(cId);
    QuestionRow row;
    auto [ptr, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), row.id);
    // The whole field must be consumed, so "12a", "12 " and an empty Id are rejected, as is a
    // number too large for row.id.
    if (ec != std::errc() || ptr != idText.data() + idText.size() || row.id <= 0)
      throw CsvError(source + ":" + std::to_string(rec.line) + ": Id '" + idText + "' is not a positive whole number");
    // Compares parsed numbers, so 7 and 007 count as the same Id.
    if (!seen.insert(row.id).second)
      throw CsvError(source + ":" + std::to_string(rec.line) + ": Id " + idText + " appears twice");
    row.question = get(cQ);
    row.right = get(cR);
    row.describe = get(cD);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<QuestionRow> ReadQuestions(const std::filesystem::path& file) {
  // Binary mode leaves line endings untouched for SplitCsv to handle.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CsvError(file.string() + ": cannot open");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ParseQuestions(ss.str(), file.string());
}

}  // namespace bannergen
