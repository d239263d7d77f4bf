/*
 * Turns a checked schema into the text of C++ files, held in memory as a map from relative path to
 * content; nothing here touches the disk. GenerateCfg walks the enumerations, structs and tables
 * and calls one builder per file, and the builders share small helpers that spell a type, its
 * initializer and the expression that reads it. The order of the fields in the schema becomes the
 * order of the reads in the generated code, so it is the binary layout as well. The builders do no
 * checking of their own: they rely on the schema parser having refused bad identifiers, unknown
 * records and missing key fields.
 */
#include "tablegen/CfgGenerator.h"

#include <set>
#include <sstream>

namespace tablegen {
namespace {

// Spells the C++ member type for a schema type. Value types are written without a namespace,
// because the generated struct sits in the same one.
std::string CppType(const Type& t) {
    switch (t.kind) {
        case Kind::Int: return "int32_t";
        case Kind::Float: return "float";
        case Kind::Bool: return "bool";
        case Kind::String: return "std::string";
        case Kind::Map: return "std::unordered_map<int32_t, int32_t>";
        case Kind::Value: return t.valueName;
        // Builds a plain Type out of the element kind and recurses once, so list<int> gives
        // std::vector<int32_t> and a list of the value Item gives std::vector<Item>. The recursion
        // ends there because an element is never itself a List or Map.
        case Kind::List: {
            Type e;
            e.kind = t.element;
            e.valueName = t.valueName;
            return "std::vector<" + CppType(e) + ">";
        }
    }
    return "?";
}

// Scalars need an explicit initializer, since the generated "Item r;" would otherwise leave them
// indeterminate. Strings, containers and embedded values construct themselves, so they get none.
std::string Initializer(const Type& t) {
    switch (t.kind) {
        case Kind::Int: return " = 0";
        case Kind::Float: return " = 0.0f";
        case Kind::Bool: return " = false";
        default: return "";
    }
}

// Gives the expression that reads one single value from buf; for a value named Item it is
// Item::DeserializeItem(buf). Lists and maps are handled by ReadField and must not get here: the
// "?" they would produce does not compile in the generated source.
std::string ReadExpr(Kind kind, const std::string& valueName) {
    switch (kind) {
        case Kind::Int: return "buf.ReadInt()";
        case Kind::Float: return "buf.ReadFloat()";
        case Kind::Bool: return "buf.ReadBool()";
        case Kind::String: return "buf.ReadString()";
        case Kind::Value: return valueName + "::Deserialize" + valueName + "(buf)";
        default: return "?";
    }
}

// Emits the statements that fill one field of the local record r, consuming exactly that field's
// part of the buffer.
void ReadField(std::ostringstream& o, const Field& f) {
    const std::string target = "r." + f.name;
    switch (f.type.kind) {
        case Kind::List:
            // The emitted braces give each list its own scope, so a struct with several list
            // fields can declare n once for each without a clash. The count is read before any
            // element, and that order is part of the file format.
            o << "    {\n"
              << "        int32_t n = buf.ReadListCount();\n"
              << "        " << target << ".reserve(static_cast<size_t>(n));\n"
              << "        for (int32_t i = 0; i < n; ++i) " << target << ".push_back("
              << ReadExpr(f.type.element, f.type.valueName) << ");\n"
              << "    }\n";
            break;
        case Kind::Map:
            o << "    " << target << " = buf.ReadIntIntMap();\n";
            break;
        default:
            o << "    " << target << " = " << ReadExpr(f.type.kind, f.type.valueName) << ";\n";
    }
}

// Collects the include lines of a struct header. The set removes repeats, such as two fields of
// the same value type, and keeps the output in a fixed order from run to run.
std::set<std::string> Includes(const Struct& s, const std::string& ns) {
    std::set<std::string> inc{"<cstdint>", "<string>", "<string_view>", "\"cfg/ByteBuf.h\""};
    for (const auto& f : s.fields) {
        if (f.type.kind == Kind::String || (f.type.kind == Kind::List && f.type.element == Kind::String))
            inc.insert("<string>");
        if (f.type.kind == Kind::List) inc.insert("<vector>");
        if (f.type.kind == Kind::Map) inc.insert("<unordered_map>");
        // valueName is set both for a Value and for a List of Value, so this one test covers both.
        // The full header is needed because the value is held as a member or vector element. These
        // includes cannot form a circle, since the parser accepts only values declared earlier.
        if (!f.type.valueName.empty()) inc.insert("\"" + ns + "/" + f.type.valueName + ".h\"");
    }
    // The record base and ByteBuf are included from cfg/ whatever ns is, because only the
    // generated classes move to another namespace.
    if (!s.isValue) inc.insert("\"cfg/Record.h\"");
    return inc;
}

// Opens the namespace; outside cfg the hand-written reader types are brought in by name.
std::string Open(const std::string& ns, bool reader = true) {
    // Only opens the namespace; each builder writes the matching closing brace itself.
    std::string out = "namespace " + ns + " {\n\n";
    // Inside cfg the two names are already visible. Enumeration headers pass reader = false
    // because they include no ByteBuf.h, so the using lines would not compile there.
    if (ns != "cfg" && reader) out += "using cfg::ByteBuf;\nusing cfg::SerializationException;\n\n";
    return out;
}

// Tells whether the generated StringField will use its parameter. A list<string> does not count,
// because StringField hands out plain string fields only.
bool HasString(const Struct& s) {
    for (const auto& f : s.fields)
        if (f.type.kind == Kind::String) return true;
    return false;
}

// Builds the header of a record or embedded value. Both get the same members; only a record
// derives from cfg::Record.
std::string StructHeader(const Struct& s, const std::string& ns) {
    std::ostringstream o;
    o << kGeneratedBanner << "\n#pragma once\n";
    auto inc = Includes(s, ns);
    // The first character tells the two kinds of include apart. A quote sorts before an angle
    // bracket in the set, so two passes are needed to print the standard headers first.
    for (const auto& i : inc)
        if (i[0] == '<') o << "#include " << i << "\n";
    o << "\n";
    for (const auto& i : inc)
        if (i[0] == '"') o << "#include " << i << "\n";
    // A forward declaration of Tables is enough, as ResolveRef takes it by reference. Including
    // Tables.h instead would make a circle, because it includes every table header and those
    // include the record headers.
    o << "\n" << Open(ns) << "class Tables;\n\n";
    o << "struct " << s.name << (s.isValue ? "" : " : cfg::Record") << " {\n";
    for (const auto& f : s.fields) o << "    " << CppType(f.type) << " " << f.name << Initializer(f.type) << ";\n";
    o << "\n    // Reads the fields in file order; throws SerializationException on a short buffer.\n";
    o << "    static " << s.name << " Deserialize" << s.name << "(ByteBuf& buf);\n";
    o << "    // Called once after every table is built. No field refers to another table.\n";
    o << "    void ResolveRef(const Tables& tables);\n";
    o << "    // The string field of that name, or nullptr (lets text lookups follow the schema's columns).\n";
    o << "    const std::string* StringField(std::string_view name) const;\n";
    o << "};\n\n}  // namespace " << ns << "\n";
    return o.str();
}

// Builds the source that goes with StructHeader; the signatures in the two must be changed
// together.
std::string StructSource(const Struct& s, const std::string& ns) {
    std::ostringstream o;
    o << kGeneratedBanner << "\n#include \"" << ns << "/" << s.name << ".h\"\n\n" << Open(ns);
    o << s.name << " " << s.name << "::Deserialize" << s.name << "(ByteBuf& buf) {\n";
    o << "    " << s.name << " r;\n";
    // One read per field, in schema order. Reordering fields in the schema therefore changes the
    // format, and table files compiled before the change no longer match.
    for (const auto& f : s.fields) ReadField(o, f);
    o << "    return r;\n}\n\n";
    o << "void " << s.name << "::ResolveRef(const Tables&) {}\n\n";
    // The parameter is left unnamed when no line below would use it, which avoids an
    // unused-parameter warning in the generated source.
    o << "const std::string* " << s.name << "::StringField(std::string_view" << (HasString(s) ? " name" : "")
      << ") const {\n";
    // Emits a chain of name comparisons. The pointer returned refers to the record's own member,
    // so it is valid only as long as that record. Field names are identifiers and need no escaping
    // inside the quotes.
    for (const auto& f : s.fields)
        if (f.type.kind == Kind::String) o << "    if (name == \"" << f.name << "\") return &" << f.name << ";\n";
    o << "    return nullptr;\n}\n\n}  // namespace " << ns << "\n";
    return o.str();
}

// Writes each value explicitly, so gaps, negative numbers and repeated values in the schema come
// through unchanged. An enumeration needs no source file.
std::string EnumHeader(const Enum& e, const std::string& ns) {
    std::ostringstream o;
    o << kGeneratedBanner << "\n#pragma once\n\n" << Open(ns, false) << "enum class " << e.name << " {\n";
    for (const auto& [name, value] : e.items) o << "    " << name << " = " << value << ",\n";
    o << "};\n\n}  // namespace " << ns << "\n";
    return o.str();
}

// Dereferences without a check: the parser has made sure that the record exists, that it has the
// key field and that the field is an int or a string. False therefore means an int key.
bool StringKey(const Schema& schema, const Table& t) {
    return schema.RecordOf(t).Find(t.key)->type.kind == Kind::String;
}

// Builds the class of one table: a vector that owns the records and a hash map from key to a
// pointer into that vector.
std::string TableHeader(const Schema& schema, const Table& t, const std::string& ns) {
    const std::string& r = t.record;
    const bool sk = StringKey(schema, t);
    // With a string key the map holds views of the text inside the records, so keys are not stored
    // twice and a lookup needs no temporary std::string. The price is that records must not move
    // or change their key once the map is filled.
    const std::string key = sk ? "std::string_view" : "int32_t";
    std::ostringstream o;
    o << kGeneratedBanner << "\n#pragma once\n";
    o << "#include <cstdint>\n" << (sk ? "#include <string_view>\n" : "") << "#include <unordered_map>\n#include <vector>\n\n";
    o << "#include \"cfg/ByteBuf.h\"\n#include \"" << ns << "/" << r << ".h\"\n\n";
    o << Open(ns) << "class Tables;\n\n";
    o << "// The table file \"" << t.file << "\": records of " << r << " keyed by " << t.key << ".\n";
    o << "class " << t.name << " {\npublic:\n";
    o << "    using KeyType = " << key << ";\n";
    o << "    using RecordType = " << r << ";\n\n";
    o << "    // Reads the record count and the records; throws SerializationException on a malformed\n"
      << "    // file or a duplicate key.\n";
    o << "    explicit " << t.name << "(ByteBuf& buf);\n";
    // Copying is deleted because a copied map would still point into the vector of the source
    // table. Declaring these two also means that no move operations are generated.
    o << "    " << t.name << "(const " << t.name << "&) = delete;\n";
    o << "    " << t.name << "& operator=(const " << t.name << "&) = delete;\n\n";
    o << "    const std::unordered_map<KeyType, const " << r << "*>& DataMap() const { return _dataMap; }\n";
    o << "    const std::vector<" << r << ">& DataList() const { return _dataList; }\n";
    o << "    // The record with that key; throws std::out_of_range when there is none.\n";
    o << "    const " << r << "& Get(KeyType key) const;\n";
    o << "    const " << r << "& operator[](KeyType key) const { return Get(key); }\n";
    o << "    // The record with that key, or nullptr.\n";
    o << "    const " << r << "* GetOrDefault(KeyType key) const;\n\n";
    o << "    void ResolveRef(const Tables& tables);\n\n";
    o << "private:\n";
    o << "    std::unordered_map<KeyType, const " << r << "*> _dataMap;  // points into _dataList\n";
    o << "    std::vector<" << r << "> _dataList;\n";
    o << "};\n\n}  // namespace " << ns << "\n";
    return o.str();
}

// Builds the constructor and lookups declared by TableHeader.
std::string TableSource(const Schema& schema, const Table& t, const std::string& ns) {
    const std::string& r = t.record;
    const bool sk = StringKey(schema, t);
    std::ostringstream o;
    o << kGeneratedBanner << "\n#include \"" << ns << "/" << t.name << ".h\"\n\n#include <algorithm>\n#include <stdexcept>\n"
      << "#include <string>\n\n" << Open(ns);
    o << t.name << "::" << t.name << "(ByteBuf& buf) {\n";
    o << "    int32_t n = buf.ReadSize();\n";
    o << "    // Every record takes at least one byte, so the bytes left bound what is worth reserving.\n";
    // A corrupt count must not cause a huge allocation: with n = 1000000 and 40 bytes left, room
    // for 40 records is reserved and reading fails later on the short buffer. A negative n
    // reserves nothing and the loop does not run. The one-byte minimum holds because the parser
    // refuses a struct without fields.
    o << "    _dataList.reserve(static_cast<size_t>(std::clamp(n, 0, buf.Size())));\n";
    o << "    for (int32_t i = 0; i < n; ++i) _dataList.push_back(" << r << "::Deserialize" << r << "(buf));\n";
    o << "    // The list is complete, so pointers into it stay valid.\n";
    o << "    _dataMap.reserve(_dataList.size());\n";
    // The map is filled in a second loop, after the last push_back, since both its pointers and
    // its string views refer to records in their final place.
    o << "    for (const auto& record : _dataList) {\n";
    // emplace leaves the first record in place and reports false for a repeated key, which turns
    // into an exception, so the list and the map end up with the same number of entries.
    o << "        if (!_dataMap.emplace(record." << t.key << ", &record).second)\n";
    o << "            throw SerializationException(\"" << t.name << ": duplicate key \" + "
      << (sk ? "std::string(record." + t.key + ")" : "std::to_string(record." + t.key + ")") << ");\n";
    o << "    }\n}\n\n";
    o << "const " << r << "& " << t.name << "::Get(KeyType key) const {\n";
    o << "    auto it = _dataMap.find(key);\n";
    o << "    if (it == _dataMap.end())\n";
    // A string_view key is converted first because operator+ does not join a literal and a view.
    o << "        throw std::out_of_range(\"" << t.name << ": no record with key \" + "
      << (sk ? "std::string(key)" : "std::to_string(key)") << ");\n";
    o << "    return *it->second;\n}\n\n";
    o << "const " << r << "* " << t.name << "::GetOrDefault(KeyType key) const {\n";
    o << "    auto it = _dataMap.find(key);\n";
    o << "    return it == _dataMap.end() ? nullptr : it->second;\n}\n\n";
    o << "void " << t.name << "::ResolveRef(const Tables& tables) {\n";
    o << "    for (auto& record : _dataList) record.ResolveRef(tables);\n}\n\n";
    o << "}  // namespace " << ns << "\n";
    return o.str();
}

// Names the member of Tables that holds a table: TbQuestionConfig becomes tbQuestionConfig_. The
// name is never empty, as the parser requires an identifier, so m[0] exists.
std::string Member(const Table& t) {
    std::string m = t.name;
    m[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(m[0])));
    return m + "_";
}

// Builds the registry header, with one accessor and one owning pointer per table.
std::string TablesHeader(const Schema& schema, const std::string& ns) {
    std::ostringstream o;
    o << kGeneratedBanner << "\n#pragma once\n#include <cstddef>\n#include <functional>\n#include <memory>\n"
      << "#include <string>\n#include <string_view>\n#include <vector>\n\n#include \"cfg/ByteBuf.h\"\n";
    for (const auto& t : schema.tables) o << "#include \"" << ns << "/" << t.name << ".h\"\n";
    o << "\n" << Open(ns);
    o << "// Every table of the game, built once from the table files and read-only afterwards.\n";
    o << "class Tables {\npublic:\n";
    o << "    // Gives the bytes of a table file by its name (\"tbsound\"); throws when it has none.\n";
    o << "    using Loader = std::function<ByteBuf(const std::string& file)>;\n\n";
    o << "    // Builds every table in order, then resolves references. Throws SerializationException\n"
      << "    // (malformed file, duplicate key) or whatever the loader throws; then nothing is kept.\n";
    o << "    explicit Tables(const Loader& loader);\n";
    o << "    Tables(const Tables&) = delete;\n    Tables& operator=(const Tables&) = delete;\n    ~Tables();\n\n";
    // The accessor has the same name as the table class and hides it inside Tables, so the type is
    // written with its namespace, as in "const cfg::TbSound& TbSound() const".
    for (const auto& t : schema.tables)
        o << "    const " << ns << "::" << t.name << "& " << t.name << "() const { return *" << Member(t) << "; }\n";
    o << "\n    void ResolveRef();\n\n";
    o << "    // The table file names, in the order of construction.\n";
    o << "    static const std::vector<std::string>& TableFiles();\n";
    o << "    // Builds the table of that file from buf and returns its record count; throws\n"
      << "    // SerializationException like the constructor, std::invalid_argument for an unknown file.\n";
    o << "    static size_t DecodeTable(std::string_view file, ByteBuf& buf);\n\n";
    o << "private:\n";
    // Tables are held by pointer because they have no default constructor and cannot be moved; the
    // constructor body creates them one at a time.
    for (const auto& t : schema.tables) o << "    std::unique_ptr<" << ns << "::" << t.name << "> " << Member(t) << ";\n";
    o << "};\n\n}  // namespace " << ns << "\n";
    return o.str();
}

// Builds the registry source. The constructor, TableFiles and DecodeTable are all written from
// schema.tables, so they agree on the names and the order.
std::string TablesSource(const Schema& schema, const std::string& ns) {
    std::ostringstream o;
    o << kGeneratedBanner << "\n#include \"" << ns << "/Tables.h\"\n\n#include <stdexcept>\n\n" << Open(ns);
    o << "Tables::Tables(const Loader& loader) {\n";
    for (const auto& t : schema.tables) {
        // Each table is loaded in its own block, so the buffer is released before the next file is
        // requested.
        o << "    {\n        ByteBuf buf = loader(\"" << t.file << "\");\n";
        o << "        " << Member(t) << " = std::make_unique<" << ns << "::" << t.name << ">(buf);\n    }\n";
    }
    // ResolveRef comes after the last table, so that every member pointer is set by the time it is
    // dereferenced.
    o << "    ResolveRef();\n}\n\nTables::~Tables() = default;\n\n";
    o << "void Tables::ResolveRef() {\n";
    for (const auto& t : schema.tables) o << "    " << Member(t) << "->ResolveRef(*this);\n";
    o << "}\n\n";
    o << "const std::vector<std::string>& Tables::TableFiles() {\n";
    o << "    static const std::vector<std::string> files{";
    for (size_t i = 0; i < schema.tables.size(); ++i) o << (i ? ", " : "") << "\"" << schema.tables[i].file << "\"";
    o << "};\n    return files;\n}\n\n";
    o << "size_t Tables::DecodeTable(std::string_view file, ByteBuf& buf) {\n";
    // DecodeTable builds a temporary table, which runs the same checks as the real constructor,
    // and keeps only the record count. The temporary lives until the end of the return expression,
    // so reading its list there is valid.
    for (const auto& t : schema.tables)
        o << "    if (file == \"" << t.file << "\") return " << ns << "::" << t.name << "(buf).DataList().size();\n";
    o << "    throw std::invalid_argument(\"unknown table file \" + std::string(file));\n}\n\n";
    o << "}  // namespace " << ns << "\n";
    return o.str();
}

}  // namespace

// The parser refuses a name shared by two enumerations, structs or tables, so no declared type
// overwrites another's entry. Only header paths contain ns; sources go straight into src/.
std::map<std::string, std::string> GenerateCfg(const Schema& schema, const std::string& ns) {
    std::map<std::string, std::string> files;
    for (const auto& e : schema.enums) files["include/" + ns + "/" + e.name + ".h"] = EnumHeader(e, ns);
    for (const auto& s : schema.structs) {
        files["include/" + ns + "/" + s.name + ".h"] = StructHeader(s, ns);
        files["src/" + s.name + ".cpp"] = StructSource(s, ns);
    }
    for (const auto& t : schema.tables) {
        files["include/" + ns + "/" + t.name + ".h"] = TableHeader(schema, t, ns);
        files["src/" + t.name + ".cpp"] = TableSource(schema, t, ns);
    }
    files["include/" + ns + "/Tables.h"] = TablesHeader(schema, ns);
    files["src/Tables.cpp"] = TablesSource(schema, ns);
    return files;
}

}  // namespace tablegen
