/*
 * Parses the line-based schema text into enumerations, structs and tables, and offers lookups on
 * the result. A line starting in the first column opens a declaration, and indented lines add
 * members to the one opened last, which current_ remembers. Field types are resolved at once, so
 * values must come before their use, while the links from tables to records are checked after the
 * last line. Any problem throws a SchemaError with origin and line, so code that receives a parsed
 * Schema can rely on its names and links.
 */
#include "tablegen/Schema.h"

#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

namespace tablegen {
namespace {

// Splits at white space only, so "ITEM = 3" is three words, while "map<int,int>" and
// "file=tbsound" must be written without spaces to stay in one.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// Names that pass are pasted into the generated C++ and into file paths, so nothing but
// ASCII-style identifiers should get through.
bool IsIdentifier(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

bool IsFileName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Sets kind only when the word matches; on false the caller's value is untouched.
bool PrimitiveKind(std::string_view s, Kind& kind) {
    if (s == "int") kind = Kind::Int;
    else if (s == "float") kind = Kind::Float;
    else if (s == "bool") kind = Kind::Bool;
    else if (s == "string") kind = Kind::String;
    else return false;
    return true;
}

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::Bool: return "bool";
        case Kind::String: return "string";
        case Kind::List: return "list";
        case Kind::Map: return "map<int,int>";
        case Kind::Value: return "value";
    }
    return "?";
}

// Holds the state of one parse. It keeps views of the text and origin, so both must outlive it,
// and Run moves the schema out, so a parser is good for one run.
class Parser {
public:
    Parser(std::string_view text, std::string_view origin) : text_(text), origin_(origin) {}

    Schema Run() {
        std::istringstream in{std::string(text_)};
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            auto hash = raw.find('#');
            std::string_view body(raw);
            // Everything from the first # is dropped; there is no way to escape it.
            if (hash != std::string::npos) body = body.substr(0, hash);
            auto words = Words(body);
            if (words.empty()) continue;
            // Indentation is read from the raw line because Words has already thrown the spaces
            // away. raw[0] exists, since at least one word was found.
            bool indented = std::isspace(static_cast<unsigned char>(raw[0]));
            if (indented) {
                Member(words);
            } else {
                Declaration(words);
            }
        }
        Check();
        return std::move(schema_);
    }

private:
    // A negative line means the line being read. Check passes the stored line of a table instead,
    // because by then reading has reached the end. As this never returns, ParseType needs no
    // return after its last call.
    [[noreturn]] void Fail(const std::string& message, int line = -1) const {
        throw SchemaError(std::string(origin_) + ":" + std::to_string(line < 0 ? line_ : line) + ": " + message);
    }

    void Declaration(const std::vector<std::string>& w) {
        // Reset first, so an indented line after a table, which has no members, is refused and not
        // added to an earlier struct.
        current_ = None;
        if (w[0] == "enum" || w[0] == "value" || w[0] == "record") {
            if (w.size() != 2 || !IsIdentifier(w[1])) Fail("expected \"" + w[0] + " NAME\"");
            // Enumerations, values, records and tables share one set of names, because they all
            // become types in one namespace and headers in one folder.
            if (!names_.insert(w[1]).second) Fail("\"" + w[1] + "\" is declared twice");
            if (w[0] == "enum") {
                schema_.enums.push_back({w[1], {}});
                current_ = InEnum;
            } else {
                schema_.structs.push_back({w[1], w[0] == "value", {}});
                current_ = InStruct;
            }
            return;
        }
        if (w[0] == "table") {
            // Exactly three attributes are required, in any order. Repeating one leaves another
            // empty, and the checks below refuse that.
            if (w.size() != 5 || !IsIdentifier(w[1])) Fail("expected \"table NAME file=FILE record=RECORD key=FIELD\"");
            Table t;
            t.name = w[1];
            for (size_t i = 2; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                if (eq == std::string::npos) Fail("expected key=value, got \"" + w[i] + "\"");
                std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
                if (k == "file") t.file = v;
                else if (k == "record") t.record = v;
                else if (k == "key") t.key = v;
                else Fail("unknown table attribute \"" + k + "\"");
            }
            if (!IsFileName(t.file)) Fail("table file name must be lower-case letters, digits or _");
            if (t.record.empty() || t.key.empty()) Fail("table needs file=, record= and key=");
            if (!names_.insert(t.name).second) Fail("\"" + t.name + "\" is declared twice");
            for (const auto& other : schema_.tables)
                if (other.file == t.file) Fail("table file \"" + t.file + "\" is used twice");
            // Kept in step with schema_.tables, index for index, so that Check can report the line
            // of the table.
            tableLines_.push_back(line_);
            schema_.tables.push_back(std::move(t));
            return;
        }
        Fail("unknown declaration \"" + w[0] + "\"");
    }

    void Member(const std::vector<std::string>& w) {
        if (current_ == InEnum) {
            if (w.size() != 3 || w[1] != "=" || !IsIdentifier(w[0])) Fail("expected \"ITEM = VALUE\"");
            int v = 0;
            // The whole word has to be consumed: "12x" and "0x10" stop early and are refused, as
            // is a number outside the range of int. A leading minus is accepted, a plus is not.
            auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
            if (ec != std::errc() || p != w[2].data() + w[2].size()) Fail("enum value must be an int");
            auto& e = schema_.enums.back();
            for (const auto& item : e.items)
                if (item.first == w[0]) Fail("\"" + w[0] + "\" is declared twice");
            e.items.emplace_back(w[0], v);
            return;
        }
        if (current_ != InStruct) Fail("indented line outside a declaration");
        if (w.size() != 2 || !IsIdentifier(w[0])) Fail("expected \"FIELD TYPE\"");
        Struct& s = schema_.structs.back();
        if (s.Find(w[0])) Fail("field \"" + w[0] + "\" is declared twice");
        // The type is parsed before the field is added, so a field with a bad type never enters
        // the struct.
        s.fields.push_back({w[0], ParseType(w[1]), line_});
    }

    // Tries the primitive names first, then map, list and value. An enumeration's name is refused
    // as a field type, because RequireValue looks through the structs only.
    Type ParseType(const std::string& s) {
        Type t;
        if (PrimitiveKind(s, t.kind)) return t;
        if (s == "map<int,int>") {
            t.kind = Kind::Map;
            return t;
        }
        if (s.starts_with("list<") && s.ends_with(">")) {
            // Cuts off the five characters of "list<" and the final ">": "list<int>" has nine
            // characters, so three are kept. An empty or nested element such as "list<int>" is no
            // identifier and fails below.
            std::string inner = s.substr(5, s.size() - 6);
            t.kind = Kind::List;
            if (!PrimitiveKind(inner, t.element)) {
                if (!IsIdentifier(inner)) Fail("bad list element type \"" + inner + "\"");
                t.element = Kind::Value;
                t.valueName = inner;
                RequireValue(inner);
            }
            return t;
        }
        if (IsIdentifier(s)) {
            t.kind = Kind::Value;
            t.valueName = s;
            RequireValue(s);
            return t;
        }
        Fail("unknown type \"" + s + "\"");
    }

    // A value must be declared before it is used, which also rules out a value holding itself.
    void RequireValue(const std::string& name) {
        // Stops before the last struct, which is the one whose fields are being read. While B is
        // read in the order A, B, only A is considered, so neither B itself nor a later value can
        // be used.
        for (size_t i = 0; i + 1 < schema_.structs.size(); ++i)
            if (schema_.structs[i].name == name && schema_.structs[i].isValue) return;
        Fail("\"" + name + "\" is not a value declared above");
    }

    // Runs after the last line, so a table may be declared above its record. RecordOf and the
    // generator dereference the record and key without a test because of these checks.
    void Check() {
        for (size_t i = 0; i < schema_.tables.size(); ++i) {
            const Table& t = schema_.tables[i];
            const Struct* r = schema_.FindStruct(t.record);
            if (!r || r->isValue) Fail("table " + t.name + ": \"" + t.record + "\" is not a record", tableLines_[i]);
            const Field* key = r->Find(t.key);
            if (!key) Fail("table " + t.name + ": record " + r->name + " has no field \"" + t.key + "\"", tableLines_[i]);
            // The key type decides between an int32_t and a string_view key in the generated table
            // class, and no other kind is provided for there.
            if (key->type.kind != Kind::Int && key->type.kind != Kind::String)
                Fail("table " + t.name + ": key must be an int or string field", tableLines_[i]);
        }
        for (const auto& s : schema_.structs)
            if (s.fields.empty()) Fail(s.name + " has no fields");
    }

    enum Current { None, InEnum, InStruct };
    std::string_view text_, origin_;
    int line_ = 0;
    Current current_ = None;
    Schema schema_;
    std::set<std::string> names_;
    std::vector<int> tableLines_;
};

}  // namespace

// Spells the type the way ParseType reads it, for example "list<int>", or the bare name for an
// embedded value.
std::string Type::Spelling() const {
    switch (kind) {
        case Kind::List:
            return "list<" + (element == Kind::Value ? valueName : std::string(KindName(element))) + ">";
        case Kind::Value: return valueName;
        default: return KindName(kind);
    }
}

// Returns a pointer into fields, which is valid until that vector changes; nullptr when there is
// no such field.
const Field* Struct::Find(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// The position is also the field's place in the file order; -1 means that there is no such field.
int Struct::IndexOf(std::string_view field) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == field) return static_cast<int>(i);
    return -1;
}

const Struct* Schema::FindStruct(std::string_view name) const {
    for (const auto& s : structs)
        if (s.name == name) return &s;
    return nullptr;
}

// At most one table can match, because the parser refuses a file name used twice.
const Table* Schema::FindTableByFile(std::string_view file) const {
    for (const auto& t : tables)
        if (t.file == file) return &t;
    return nullptr;
}

Schema Schema::Parse(std::string_view text, std::string_view origin) { return Parser(text, origin).Run(); }

// Parsed on the first call and shared afterwards; initialization of a local static is thread-safe.
// If parsing throws, the static stays uninitialized and the next call tries again.
const Schema& Schema::Game() {
    static const Schema schema = Parse(GameText(), "cfg/tables.schema");
    return schema;
}

}  // namespace tablegen
