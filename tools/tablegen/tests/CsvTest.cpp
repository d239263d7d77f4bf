/*
 * Tests the CSV reader on quoting, line ends, error positions and UTF-8 checks, and CsvField by
 * reading back what it writes. Most cases go through two helpers: Texts reduces parsed rows to
 * plain strings, and ErrorOf turns a thrown InputError into its message, so that expected results
 * can be compared as values.
 */
#include "tablegen/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tablegen::InputError;
using tablegen::ParseCsv;

// Drops the line and column numbers so a whole parse can be compared at once; positions are
// checked separately.
std::vector<std::vector<std::string>> Texts(const std::vector<tablegen::CsvRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows) {
        out.emplace_back();
        for (const auto& c : r.cells) out.back().push_back(c.text);
    }
    return out;
}

// A parse that wrongly succeeds gives "no error", which then shows up as a mismatch for that case.
std::string ErrorOf(const std::string& text) {
    try {
        ParseCsv(text, "t.csv");
    } catch (const InputError& e) {
        return e.what();
    }
    return "no error";
}

// The input combines a byte order mark, CRLF and LF line ends, a blank line, doubled quotes and a
// last line without a newline.
TEST(Csv, ReadsQuotedFieldsLineEndsAndPositions) {
    const std::string text =
        "\xEF\xBB\xBF"
        "Id,Text\r\n"
        "1,\"a, b\"\r\n"
        "\n"
        "2,\"say \"\"hi\"\"\nnext line\"\n"
        "3,\xC3\xA9t\xC3\xA9,\n"
        "4,";
    auto rows = ParseCsv(text, "t.csv");
    EXPECT_EQ(Texts(rows), (std::vector<std::vector<std::string>>{{"Id", "Text"},
                                                                   {"1", "a, b"},
                                                                   {"2", "say \"hi\"\nnext line"},
                                                                   {"3", "\xC3\xA9t\xC3\xA9", ""},
                                                                   {"4", ""}}));
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[2].line, 4);
    EXPECT_EQ(rows[3].line, 6);  // the quoted line break counts
    // The two accented letters take two bytes each, so counting bytes would give 9.
    EXPECT_EQ(rows[3].cells[2].column, 7);  // columns count characters, not bytes
}

// An unclosed field is reported at its opening quote, the other errors at the offending character.
TEST(Csv, SyntaxErrorsNameLineAndColumn) {
    struct Case {
        std::string text, error;
    };
    const std::vector<Case> cases = {
        {"Id,Name\n1,\"open", "t.csv:2:3: quoted field is not closed"},
        {"Id,Name\n1,ab\"c\n", "t.csv:2:5: quote inside an unquoted field"},
        {"Id,Name\n1,\"ab\"c\n", "t.csv:2:7: text after the closing quote of a field"},
        {"Id,Name\n1,a\rb\n", "t.csv:2:4: carriage return inside an unquoted field"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error);
}

// The position is where the bad sequence starts, even if a later byte is the wrong one, as with
// the '(' after 0xE2.
TEST(Csv, RejectsEveryKindOfInvalidUtf8) {
    struct Case {
        std::string text, where;
    };
    const std::vector<Case> cases = {
        {"Id\n\x80", "t.csv:2:1: invalid UTF-8 (byte 0x80)"},               // stray continuation byte
        {"Id\nab\xC0\xAF", "t.csv:2:3: invalid UTF-8 (byte 0xC0)"},         // overlong '/'
        {"Id\n\xE0\x80\xAF", "t.csv:2:1: invalid UTF-8 (overlong form)"},   // overlong, 3 bytes
        {"Id\n\xED\xA0\x80", "t.csv:2:1: invalid UTF-8 (not a Unicode scalar value)"},  // surrogate
        {"Id\n\xF4\x90\x80\x80", "t.csv:2:1: invalid UTF-8 (not a Unicode scalar value)"},  // > U+10FFFF
        {"\xC3\xA9,\xE2\x82", "t.csv:1:3: invalid UTF-8 (sequence cut short)"},
        {"Id\n\xE2(\xA1", "t.csv:2:1: invalid UTF-8 (bad continuation byte)"},
        {"Id\n\xF8\x88\x80\x80\x80", "t.csv:2:1: invalid UTF-8 (byte 0xF8)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.where);
}

TEST(Csv, WritesFieldsTheWayItReadsThem) {
    for (std::string s : {"plain", "a,b", "say \"hi\"", "two\nlines", ""}) {
        // The leading "x," is needed for the empty string: alone it would make a blank line, which
        // yields no row.
        auto rows = ParseCsv("x," + tablegen::CsvField(s) + "\n", "t.csv");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].cells[1].text, s);
    }
    EXPECT_EQ(tablegen::CsvField("plain"), "plain");
}

}  // namespace
