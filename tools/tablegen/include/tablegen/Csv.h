#pragma once
// Spreadsheet text: strict UTF-8 and RFC 4180 records (quoted fields, "" for a quote, CRLF or
// LF line ends). Positions are 1-based lines and character columns, for error messages.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tablegen {

// Bad input; the message starts with "file:line:column: ".
class InputError : public std::runtime_error {
public:
    InputError(const std::string& file, int line, int column, const std::string& message);
};

struct CsvCell {
    std::string text;
    int line = 0;
    int column = 0;
};

struct CsvRow {
    int line = 0;
    std::vector<CsvCell> cells;
};

// Throws InputError at the first byte that is not well-formed UTF-8 (overlong forms,
// surrogates and code points above U+10FFFF included).
void CheckUtf8(std::string_view text, const std::string& file);

// Checks UTF-8, skips a leading byte-order mark and empty lines, and splits the records.
// Throws InputError on an unterminated quote or a quote inside an unquoted field.
std::vector<CsvRow> ParseCsv(std::string_view text, const std::string& file);

// One field as RFC 4180 writes it: quoted when it holds a comma, quote, CR or LF.
std::string CsvField(std::string_view text);

}  // namespace tablegen
