/*
 * Checks and splits spreadsheet text, and quotes single fields for the way back. ParseCsv runs
 * CheckUtf8 over the whole text first, so its own loop can work byte by byte and find character
 * starts by the top bits alone. Both count lines and columns as they go, and the first problem
 * ends the work with an InputError at that position.
 */
#include "tablegen/Csv.h"

namespace tablegen {

InputError::InputError(const std::string& file, int line, int column, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message) {}

// Decodes each sequence into cp and checks the result. For the bytes E2 82 AC, cp goes 0x2, 0x82,
// 0x20AC. Columns count characters, so that sequence advances the column by one.
void CheckUtf8(std::string_view text, const std::string& file) {
    int line = 1, column = 1;
    size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size()) {
        unsigned c = s[i];
        size_t len;
        unsigned cp;
        // The lead byte alone settles the length. C0 and C1 could only start overlong forms and F5
        // and above would exceed U+10FFFF, so those fall through to the error, as does a stray
        // continuation byte.
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            throw InputError(file, line, column, "invalid UTF-8 (byte 0x" + std::string(1, "0123456789ABCDEF"[c >> 4]) +
                                                     std::string(1, "0123456789ABCDEF"[c & 15]) + ")");
        }
        // Must come before the loop below, which reads the following bytes without a bounds check.
        if (i + len > text.size()) throw InputError(file, line, column, "invalid UTF-8 (sequence cut short)");
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) throw InputError(file, line, column, "invalid UTF-8 (bad continuation byte)");
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Two-byte overlong forms are already excluded by the lead byte; the longer ones show only
        // in the decoded value, as with E0 80 80, which gives 0.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))
            throw InputError(file, line, column, "invalid UTF-8 (overlong form)");
        // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 to 0x110000, just past the last
        // code point; both are refused here.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            throw InputError(file, line, column, "invalid UTF-8 (not a Unicode scalar value)");
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        i += len;
    }
}

// Cells are kept exactly as written: spaces are not trimmed, and line breaks inside quotes stay in
// the text. Rows may differ in their number of cells, so the caller has to compare them with the
// header.
std::vector<CsvRow> ParseCsv(std::string_view text, const std::string& file) {
    CheckUtf8(text, file);
    size_t i = 0;
    if (text.starts_with("\xEF\xBB\xBF")) i = 3;
    int line = 1, column = 1;
    // Advances over one byte, keeping line and character column.
    auto step = [&](size_t n = 1) {
        for (size_t k = 0; k < n; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;
            }
            ++i;
        }
    };
    // True at the end of the text, at LF and at CR followed by LF. A CR on its own is not a line
    // end and leads to an error outside quotes.
    auto atLineEnd = [&] { return i >= text.size() || text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'); };

    std::vector<CsvRow> rows;
    while (i < text.size()) {
        if (atLineEnd()) {  // an empty line
            // Inside the loop i is within the text, so a CR here is known to have its LF behind
            // it.
            step(text[i] == '\r' ? 2 : 1);
            continue;
        }
        CsvRow row;
        // The line on which the record starts; a quoted field may carry the record over several
        // lines.
        row.line = line;
        for (;;) {
            CsvCell cell;
            cell.line = line;
            cell.column = column;
            if (i < text.size() && text[i] == '"') {
                step();
                for (;;) {
                    if (i >= text.size()) throw InputError(file, cell.line, cell.column, "quoted field is not closed");
                    if (text[i] == '"') {
                        // Inside quotes a doubled quote stands for one quote and the field goes
                        // on; a single one closes it. The pair has to be tested first, or "a""b"
                        // would end after the a.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            cell.text.push_back('"');
                            step(2);
                            continue;
                        }
                        step();
                        break;
                    }
                    cell.text.push_back(text[i]);
                    step();
                }
                if (!atLineEnd() && text[i] != ',')
                    throw InputError(file, line, column, "text after the closing quote of a field");
            } else {
                while (!atLineEnd() && text[i] != ',') {
                    if (text[i] == '"') throw InputError(file, line, column, "quote inside an unquoted field");
                    if (text[i] == '\r') throw InputError(file, line, column, "carriage return inside an unquoted field");
                    cell.text.push_back(text[i]);
                    step();
                }
            }
            row.cells.push_back(std::move(cell));
            // A comma promises another cell, even at the end of the line or text: "a," gives two
            // cells, the second one empty.
            if (i < text.size() && text[i] == ',') {
                step();
                continue;
            }
            if (i < text.size()) step(text[i] == '\r' ? 2 : 1);
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Plain text, the empty string included, is returned as it is. Otherwise quotes are doubled, so
// a"b becomes "a""b", which ParseCsv reads back to the same text.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

}  // namespace tablegen
