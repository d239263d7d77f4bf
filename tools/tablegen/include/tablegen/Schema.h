#pragma once
// The table schema: every enumeration, embedded value, record and table of namespace cfg, read
// from the one schema file. The generator writes the cfg classes from it and the compiler
// writes table files by it, so the two always agree on the field order.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tablegen {

enum class Kind { Int, Float, Bool, String, List, Map, Value };

struct Type {
    Kind kind = Kind::Int;
    Kind element = Kind::Int;  // for List: the element kind (never List or Map)
    std::string valueName;     // for Value, or a List of Value
    std::string Spelling() const;
};

struct Field {
    std::string name;
    Type type;
    int line = 0;
};

struct Enum {
    std::string name;
    std::vector<std::pair<std::string, int>> items;
};

// A record (read from a table file, derives from the record base) or an embedded value.
struct Struct {
    std::string name;
    bool isValue = false;
    std::vector<Field> fields;
    const Field* Find(std::string_view field) const;
    int IndexOf(std::string_view field) const;
};

struct Table {
    std::string name;    // TbQuestionConfig
    std::string file;    // tbquestionconfig
    std::string record;  // QuestionConfig
    std::string key;     // Id
};

class SchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Schema {
    std::vector<Enum> enums;
    std::vector<Struct> structs;  // in schema order
    std::vector<Table> tables;    // in construction order

    const Struct* FindStruct(std::string_view name) const;
    const Table* FindTableByFile(std::string_view file) const;
    const Struct& RecordOf(const Table& table) const { return *FindStruct(table.record); }

    // Parses and checks a schema; errors name origin and line.
    static Schema Parse(std::string_view text, std::string_view origin);
    // The game's schema, built into the program from cfg/tables.schema.
    static const Schema& Game();
    static std::string_view GameText();
};

}  // namespace tablegen
