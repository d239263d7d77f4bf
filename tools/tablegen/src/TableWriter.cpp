/*
 * Converts CSV spreadsheets to a compact binary table format and back, driven by a schema.
 * CompileFolder hands the text of a table's spreadsheet to CompileCsv, which checks the header,
 * writes the row count and then has CellWriter convert the cells row by row into a ByteWriter.
 * DumpTable goes the other way through FieldText and ScalarText. The bytes carry no field names or
 * type tags, so writer and reader must walk the schema's fields in the same order, and a change to
 * one side needs the matching change on the other. Bad input surfaces as an InputError with line
 * and column.
 */
#include "tablegen/TableWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "cfg/ByteBuf.h"
#include "cfg/Tables.h"

namespace fs = std::filesystem;

namespace tablegen {

// Variable-length encoding: the leading one bits of the first byte tell how many bytes follow, and
// the rest is the value, high byte first. For example 300 is 0x12C, so it becomes 0x81 0x2C.
// Negative numbers turn into large unsigned ones and take the five-byte form.
void ByteWriter::WriteInt(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    if (v < 0x80) {
        bytes_.push_back(static_cast<uint8_t>(v));
    } else if (v < 0x4000) {
        // The range test keeps v >> 8 below 0x40, so the value cannot spill into the two prefix
        // bits. The longer forms rely on their limits in the same way.
        bytes_.insert(bytes_.end(), {static_cast<uint8_t>(0x80 | v >> 8), static_cast<uint8_t>(v)});
    } else if (v < 0x200000) {
        bytes_.insert(bytes_.end(), {static_cast<uint8_t>(0xC0 | v >> 16), static_cast<uint8_t>(v >> 8),
                                     static_cast<uint8_t>(v)});
    } else if (v < 0x10000000) {
        bytes_.insert(bytes_.end(), {static_cast<uint8_t>(0xE0 | v >> 24), static_cast<uint8_t>(v >> 16),
                                     static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    } else {
        // The prefix byte holds no value bits here, because the full 32 bits fill the four bytes
        // after it.
        bytes_.insert(bytes_.end(), {uint8_t{0xF0}, static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                     static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
}

// Writes the bit pattern low byte first, the opposite of WriteInt's order; 1.0f (0x3F800000)
// becomes 00 00 80 3F. Shifting the integer makes the result independent of the host's byte order.
void ByteWriter::WriteFloat(float value) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * k)));
}

// The length prefix counts bytes, not characters, and no terminator follows: a lone "é" in UTF-8
// is written as 02 C3 A9.
void ByteWriter::WriteString(std::string_view s) {
    WriteInt(static_cast<int32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

namespace {

// Converts and writes one cell; errors carry the cell's position.
class CellWriter {
public:
    // Keeps references to all three arguments, so they must outlive the writer.
    CellWriter(const Schema& schema, ByteWriter& out, const std::string& origin)
        : schema_(schema), out_(out), origin_(origin) {}

    // Remembers the cell and field first, since Fail reads both to build its message. Lists and
    // maps are written as a count followed by their elements; other kinds are written bare.
    void Write(const Field& field, const CsvCell& cell) {
        cell_ = &cell;
        field_ = &field;
        const Type& t = field.type;
        switch (t.kind) {
            case Kind::List: {
                std::vector<std::string_view> parts = Split(cell.text);
                out_.WriteInt(static_cast<int32_t>(parts.size()));
                for (auto part : parts) Scalar(t.element, t.valueName, part);
                break;
            }
            case Kind::Map: {
                std::vector<std::string_view> parts = Split(cell.text);
                out_.WriteInt(static_cast<int32_t>(parts.size()));
                // Holds parsed numbers rather than text, so "5:1|05:2" counts as a repeated key.
                std::set<int32_t> keys;
                for (auto part : parts) {
                    // Splits at the first colon, so "1:2:3" leaves "2:3" as the value, which Int
                    // then rejects.
                    auto colon = part.find(':');
                    if (colon == std::string_view::npos) Fail("map entry \"" + std::string(part) + "\" is not KEY:VALUE");
                    int32_t k = Int(part.substr(0, colon));
                    if (!keys.insert(k).second) Fail("map key " + std::to_string(k) + " occurs twice");
                    out_.WriteInt(k);
                    out_.WriteInt(Int(part.substr(colon + 1)));
                }
                break;
            }
            default: Scalar(t.kind, t.valueName, cell.text);
        }
    }

    // Public because CompileCsv also uses it to normalise keys. It may run only after a Write, as
    // a failure reports the position of the cell written last.
    int32_t Int(std::string_view s) {
        std::string_view digits = s;
        // std::from_chars accepts a minus sign but no plus sign, so the plus is dropped by hand.
        if (digits.starts_with('+')) digits.remove_prefix(1);
        // Parsing into 64 bits lets 3000000000 be read in full and then refused with the range
        // message instead of "not an int".
        int64_t v = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // An out-of-range result passes this test on purpose: from_chars still moves p past the
        // digits, so a 30-digit number gets the range message, while the same digits followed by a
        // letter are "not an int".
        if (digits.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) ||
            p != digits.data() + digits.size())
            Fail(std::string("\"").append(s).append("\" is not an int"));
        if (ec == std::errc::result_out_of_range || v < INT32_MIN || v > INT32_MAX)
            Fail(std::string("int ").append(s).append(" is out of range (-2147483648 to 2147483647)"));
        return static_cast<int32_t>(v);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw InputError(origin_, cell_->line, cell_->column, "column " + field_->name + ": " + message);
    }

    // List elements are separated by '|'; an empty cell is an empty list.
    static std::vector<std::string_view> Split(std::string_view s) {
        std::vector<std::string_view> parts;
        // Without this early return the loop would yield one empty part, and an empty int list
        // would fail to parse.
        if (s.empty()) return parts;
        size_t start = 0;
        for (;;) {
            size_t bar = s.find('|', start);
            // Empty parts are kept: "a||b" gives three parts and "1|" gives two, so a trailing bar
            // in an int list is an error.
            parts.push_back(s.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        return parts;
    }

    // Writes one value with no count. Lists and maps end in the default case, because Write has
    // already used up the single level of '|' separators.
    void Scalar(Kind kind, const std::string& valueName, std::string_view s) {
        switch (kind) {
            case Kind::Int: out_.WriteInt(Int(s)); break;
            case Kind::Float: out_.WriteFloat(Float(s)); break;
            case Kind::Bool: out_.WriteBool(Bool(s)); break;
            case Kind::String: out_.WriteString(s); break;
            case Kind::Value: Value(*schema_.FindStruct(valueName), s); break;
            default: Fail("a list of lists or maps cannot be written in a cell");
        }
    }

    float Float(std::string_view s) {
        std::string_view digits = s;
        if (digits.starts_with('+')) digits.remove_prefix(1);
        float v = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // from_chars also reads words such as "inf" and "nan", hence the extra isfinite test.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || !std::isfinite(v))
            Fail("\"" + std::string(s) + "\" is not a finite float");
        return v;
    }

    // Letter case does not matter, but an empty cell is an error rather than false.
    bool Bool(std::string_view s) {
        std::string lower;
        for (char c : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (lower == "true" || lower == "1") return true;
        if (lower == "false" || lower == "0") return false;
        Fail("\"" + std::string(s) + "\" is not a bool (true, false, 1 or 0)");
    }

    // An embedded value in a cell: its fields, those of values inside it flattened in order,
    // separated by ';' ("1.5;2" for a vec2). The encoding has no sizes, so flat order is the format.
    void Value(const Struct& value, std::string_view s) {
        std::vector<const Type*> leaves;
        // Leaves expands nested values completely, so the Scalar calls below never come back into
        // Value. A Box made of a Point and a string has three leaves, matching "0;1;corner".
        Leaves(value, leaves);
        std::vector<std::string_view> parts;
        size_t start = 0;
        for (;;) {
            size_t semi = s.find(';', start);
            parts.push_back(s.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
            if (semi == std::string_view::npos) break;
            start = semi + 1;
        }
        if (parts.size() != leaves.size())
            Fail(value.name + " needs " + std::to_string(leaves.size()) + " parts separated by ';'");
        for (size_t i = 0; i < parts.size(); ++i) Scalar(leaves[i]->kind, leaves[i]->valueName, parts[i]);
    }

    // Depth-first walk in field order, which is the order the reader expects. The collected
    // pointers refer to the schema's own Type objects and stay valid as long as the schema is
    // unchanged.
    void Leaves(const Struct& value, std::vector<const Type*>& out) {
        for (const auto& f : value.fields) {
            if (f.type.kind == Kind::List || f.type.kind == Kind::Map)
                Fail(value.name + " holds a list or map; it cannot be written in a cell");
            if (f.type.kind == Kind::Value) {
                Leaves(*schema_.FindStruct(f.type.valueName), out);
            } else {
                out.push_back(&f.type);
            }
        }
    }

    const Schema& schema_;
    ByteWriter& out_;
    const std::string& origin_;
    const CsvCell* cell_ = nullptr;
    const Field* field_ = nullptr;
};

// Requires the header to list the record's fields exactly, in schema order, because CompileCsv
// pairs cells with fields by index alone.
void CheckHeader(const Struct& record, const CsvRow& header, const std::string& origin) {
    for (size_t i = 0; i < header.cells.size(); ++i) {
        const CsvCell& c = header.cells[i];
        int at = record.IndexOf(c.text);
        if (at < 0) throw InputError(origin, c.line, c.column, "unknown column \"" + c.text + "\" (" + record.name + " has no such field)");
        // Checked before the order test, since a repeated column is also out of place and would
        // get the less helpful message. It also keeps record.fields[i] below in range: once the
        // fields are used up, a further known name must be a repeat.
        for (size_t k = 0; k < i; ++k)
            if (header.cells[k].text == c.text) throw InputError(origin, c.line, c.column, "column \"" + c.text + "\" appears twice");
        if (static_cast<size_t>(at) != i)
            throw InputError(origin, c.line, c.column, "column \"" + c.text + "\" is out of order: expected \"" +
                                                           record.fields[i].name + "\" here");
    }
    if (header.cells.size() < record.fields.size()) {
        const CsvCell& last = header.cells.back();
        int width = 0;
        // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so the error points
        // just past the last header cell. With "Name" at column 4 that is column 8.
        for (unsigned char ch : last.text) width += (ch & 0xC0) != 0x80;
        throw InputError(origin, last.line, last.column + width,
                         "missing column \"" + record.fields[header.cells.size()].name + "\"");
    }
}

bool ReadWhole(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

}  // namespace

// Stops at the first error by throwing InputError; origin is the name that error messages show.
// Records keep the order of their rows.
CompiledTable CompileCsv(const Schema& schema, const Table& table, std::string_view csv, const std::string& origin) {
    const Struct& record = schema.RecordOf(table);
    std::vector<CsvRow> rows = ParseCsv(csv, origin);
    if (rows.empty()) throw InputError(origin, 1, 1, "no header row (expected the fields of " + record.name + ")");
    CheckHeader(record, rows[0], origin);

    const int keyIndex = record.IndexOf(table.key);
    ByteWriter out;
    // The record count comes first and leaves out the header row.
    out.WriteInt(static_cast<int32_t>(rows.size() - 1));
    CellWriter cells(schema, out, origin);
    std::unordered_map<std::string, int> keyLines;
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Must come before the loop below, which indexes record.fields by cell number. A row that
        // is too long is reported at its first extra cell, a short one at its last cell.
        if (row.cells.size() != record.fields.size()) {
            const CsvCell& at = row.cells.size() > record.fields.size() ? row.cells[record.fields.size()] : row.cells.back();
            throw InputError(origin, at.line, at.column,
                             "row has " + std::to_string(row.cells.size()) + " fields, the header has " +
                                 std::to_string(record.fields.size()));
        }
        for (size_t f = 0; f < row.cells.size(); ++f) cells.Write(record.fields[f], row.cells[f]);
        const CsvCell& key = row.cells[static_cast<size_t>(keyIndex)];
        // Ints are compared by value, so "07" and "7" are the same key.
        std::string canonical = record.fields[static_cast<size_t>(keyIndex)].type.kind == Kind::Int
                                    ? std::to_string(cells.Int(key.text))
                                    : key.text;
        // emplace leaves an existing entry untouched, so on a duplicate it->second is still the
        // line where the key first appeared.
        auto [it, fresh] = keyLines.emplace(canonical, key.line);
        if (!fresh)
            throw InputError(origin, key.line, key.column,
                             "duplicate key " + canonical + " (first on line " + std::to_string(it->second) + ")");
    }
    return {table.file, out.Take(), rows.size() - 1};
}

// Works in two stages: compile the tables in memory, then write files only if there was no error.
// Tables are tried even after one fails, so a single run reports the first error of each.
bool CompileFolder(const Schema& schema, const std::string& inDir, const std::string& outDir, std::ostream& err) {
    bool ok = true;
    std::error_code ec;
    if (!fs::is_directory(inDir, ec)) {
        err << inDir << ": not a folder\n";
        return false;
    }
    for (const auto& entry : fs::directory_iterator(inDir, ec)) {
        if (entry.path().extension() != ".csv") continue;
        // A spreadsheet that matches no table is an error, so a misspelt file name does not go
        // unnoticed.
        if (!schema.FindTableByFile(entry.path().stem().string())) {
            err << entry.path().string() << ":1:1: no table of the schema has the file name \""
                << entry.path().stem().string() << "\"\n";
            ok = false;
        }
    }
    std::vector<CompiledTable> compiled;
    for (const auto& table : schema.tables) {
        fs::path src = fs::path(inDir) / (table.file + ".csv");
        std::string text;
        if (!ReadWhole(src, text)) {
            err << src.string() << ":1:1: cannot read the spreadsheet of " << table.name << "\n";
            ok = false;
            continue;
        }
        try {
            compiled.push_back(CompileCsv(schema, table, text, src.string()));
        } catch (const InputError& e) {
            err << e.what() << "\n";
            ok = false;
        }
    }
    if (!ok) return false;

    // The error code is not tested here; if the folder cannot be made, opening the first temporary
    // file fails and is reported below.
    fs::create_directories(outDir, ec);
    std::vector<std::pair<fs::path, fs::path>> moves;
    // Captures moves by reference, so it covers entries added later. Files already renamed no
    // longer exist under their temporary name, and removing them does nothing.
    auto discard = [&] {
        for (const auto& m : moves) fs::remove(m.first, ec);
    };
    // The temporary files are all written before the first rename, so a full disk leaves the
    // previous outputs as they were.
    for (const auto& t : compiled) {
        fs::path final = fs::path(outDir) / t.file;
        fs::path temp = fs::path(outDir) / (t.file + ".tmp");
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(t.bytes.data()), static_cast<std::streamsize>(t.bytes.size()));
        // Closing flushes the buffer, so the test of out below also sees errors from the last
        // write.
        out.close();
        // Recorded before the check so that discard removes a half-written file too.
        moves.emplace_back(temp, final);
        if (!out) {
            err << temp.string() << ": cannot write\n";
            discard();
            return false;
        }
    }
    for (const auto& [temp, final] : moves) {
        fs::rename(temp, final, ec);
        if (ec) {
            // The message has to be printed before discard, which reuses ec. Tables renamed before
            // the failure keep their new content.
            err << final.string() << ": cannot write: " << ec.message() << "\n";
            discard();
            return false;
        }
    }
    return true;
}

namespace {

std::string FloatText(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

// Reads exactly one value and advances buf past it. Nested values are joined by ';' at each level,
// which yields the same flat list that CellWriter splits.
std::string ScalarText(const Schema& schema, Kind kind, const std::string& valueName, cfg::ByteBuf& buf) {
    switch (kind) {
        case Kind::Int: return std::to_string(buf.ReadInt());
        case Kind::Float: return FloatText(buf.ReadFloat());
        case Kind::Bool: return buf.ReadBool() ? "true" : "false";
        case Kind::String: return buf.ReadString();
        case Kind::Value: {
            std::string out;
            const Struct& value = *schema.FindStruct(valueName);
            for (size_t i = 0; i < value.fields.size(); ++i) {
                if (i) out += ";";
                out += ScalarText(schema, value.fields[i].type.kind, value.fields[i].type.valueName, buf);
            }
            return out;
        }
        default: throw cfg::SerializationException("a list of lists cannot be shown in a cell");
    }
}

std::string FieldText(const Schema& schema, const Type& t, cfg::ByteBuf& buf) {
    if (t.kind == Kind::List || t.kind == Kind::Map) {
        int32_t n = buf.ReadListCount();
        std::string out;
        for (int32_t i = 0; i < n; ++i) {
            if (i) out += "|";
            if (t.kind == Kind::Map) {
                // Read in its own statement because the operands of + may be evaluated in either
                // order, and two reads in one expression could swap key and value.
                int32_t k = buf.ReadInt();
                out += std::to_string(k) + ":" + std::to_string(buf.ReadInt());
            } else {
                out += ScalarText(schema, t.element, t.valueName, buf);
            }
        }
        return out;
    }
    return ScalarText(schema, t.kind, t.valueName, buf);
}

}  // namespace

// Prints a header and one line per record in the layout CompileCsv reads. Malformed bytes raise
// cfg::SerializationException.
std::string DumpTable(const Schema& schema, const Table& table, std::span<const uint8_t> bytes) {
    {
        // A trial decode through the cfg classes, with its own buffer; if it throws, no text is
        // produced. The second buffer below starts again from the first byte.
        cfg::ByteBuf check(bytes);
        cfg::Tables::DecodeTable(table.file, check);
    }
    const Struct& record = schema.RecordOf(table);
    std::string out;
    for (size_t i = 0; i < record.fields.size(); ++i) {
        if (i) out += ",";
        out += CsvField(record.fields[i].name);
    }
    out += "\n";
    cfg::ByteBuf buf(bytes);
    int32_t n = buf.ReadSize();
    for (int32_t r = 0; r < n; ++r) {
        for (size_t i = 0; i < record.fields.size(); ++i) {
            if (i) out += ",";
            // CsvField quotes where needed, as a string may hold commas, quotes or line breaks.
            out += CsvField(FieldText(schema, record.fields[i].type, buf));
        }
        out += "\n";
    }
    return out;
}

}  // namespace tablegen
