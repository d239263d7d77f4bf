/*
 * Checks that the table compiler and the generated cfgtest classes agree on the byte format, using
 * a schema with many field kinds. CSV text is compiled in memory by Compile, and the bytes go
 * straight to cfgtest::Tables, whose fields are compared with the cells. The other tests cover
 * cell errors and a duplicate map key in hand-built bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfgtest/Colour.h"
#include "cfgtest/Tables.h"
#include "tablegen/Schema.h"
#include "tablegen/TableWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Parsed once, on first use, and kept for the whole run, so pointers to its tables stay valid. The
// macro must expand to the path of the schema file.
const tablegen::Schema& EveryKind() {
    static const tablegen::Schema schema = [] {
        std::ifstream in(LAMPLIGHT_EVERY_KIND_SCHEMA);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return tablegen::Schema::Parse(text, "every_kind.schema");
    }();
    return schema;
}

// The result of the table lookup is dereferenced unchecked, so file must name a table of the
// schema. With ".csv" added it is also the origin seen in the expected messages.
Bytes Compile(const std::string& file, const std::string& csv) {
    const auto& schema = EveryKind();
    return tablegen::CompileCsv(schema, *schema.FindTableByFile(file), csv, file + ".csv").bytes;
}

// The columns must stay in schema order, because CompileCsv refuses any other.
const std::string kHeader = "Id,Name,Ratio,On,Ints,Names,Flags,Weights,Where,Frame,Path\n";

TEST(EveryKind, GeneratedClassesReadWhatTheCompilerWrites) {
    // Record 7 fills the columns, while record 8 leaves out what may be empty. Its Where and Frame
    // still need their semicolons, since an embedded value has a fixed number of parts.
    const Bytes everything = Compile("tbeverything", kHeader +
                                                         "7,seven,-0.25,true,1|-2|300000,a|b c,1|0|true,5:50|-6:60,"
                                                         "1.5;2,0;1;corner,1;2|3;4|5;6\n"
                                                         "8,,0,false,,,,,0;0,0;0;,\n");
    const Bytes keyed = Compile("tbkeyed", "Key,Value\nk1,10\nk2,-20\n");
    cfgtest::Tables tables([&](const std::string& file) {
        if (file == "tbeverything") return cfg::ByteBuf(everything);
        if (file == "tbkeyed") return cfg::ByteBuf(keyed);
        throw std::runtime_error("unexpected file " + file);
    });

    const auto& e = tables.TbEverything().Get(7);
    EXPECT_EQ(e.Name, "seven");
    EXPECT_EQ(e.Ratio, -0.25f);
    EXPECT_TRUE(e.On);
    EXPECT_EQ(e.Ints, (std::vector<int32_t>{1, -2, 300000}));
    EXPECT_EQ(e.Names, (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(e.Flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(e.Weights, (std::unordered_map<int32_t, int32_t>{{5, 50}, {-6, 60}}));
    EXPECT_EQ(e.Where.X, 1.5f);
    EXPECT_EQ(e.Where.Y, 2.0f);
    EXPECT_EQ(e.Frame.Corner.Y, 1.0f);
    EXPECT_EQ(e.Frame.Tag, "corner");
    // ASSERT rather than EXPECT, because the next lines index Path[2].
    ASSERT_EQ(e.Path.size(), 3u);
    EXPECT_EQ(e.Path[2].X, 5.0f);
    EXPECT_EQ(e.Path[2].Y, 6.0f);
    EXPECT_EQ(e.StringField("Name"), &e.Name);
    // Ratio is a float, so asking for it as a string field gives null.
    EXPECT_EQ(e.StringField("Ratio"), nullptr);

    const auto& empty = tables.TbEverything()[8];
    EXPECT_TRUE(empty.Ints.empty() && empty.Names.empty() && empty.Weights.empty() && empty.Path.empty());
    EXPECT_EQ(empty.Frame.Tag, "");

    EXPECT_EQ(tables.TbKeyed().Get("k2").Value, -20);
    EXPECT_EQ(tables.TbKeyed().GetOrDefault("k3"), nullptr);
    EXPECT_EQ(static_cast<int>(cfgtest::Colour::BLUE), 2);
    EXPECT_EQ(cfgtest::Tables::TableFiles(), (std::vector<std::string>{"tbeverything", "tbkeyed"}));
}

// The column is where the cell starts, not the bad part within it. In the first row "1,n,0,true,"
// takes 11 characters and three empty cells follow at 12, 13 and 14, which puts Weights at 15.
TEST(EveryKind, MapAndValueCellsAreChecked) {
    struct Case {
        std::string row, error;
    };
    const std::vector<Case> cases = {
        {"1,n,0,true,,,,5:1|5:2,0;0,0;0;t,\n", "tbeverything.csv:2:15: column Weights: map key 5 occurs twice"},
        {"1,n,0,true,,,,5,0;0,0;0;t,\n", "tbeverything.csv:2:15: column Weights: map entry \"5\" is not KEY:VALUE"},
        {"1,n,0,true,,,,,0,0;0;t,\n", "tbeverything.csv:2:16: column Where: Point needs 2 parts separated by ';'"},
        {"1,n,0,true,,,,,0;0,0;0,\n", "tbeverything.csv:2:20: column Frame: Box needs 3 parts separated by ';'"},
        {"1,n,0,true,,,,,0;0,0;0;t,1;x\n", "tbeverything.csv:2:26: column Path: \"x\" is not a finite float"},
    };
    for (const auto& c : cases) {
        try {
            Compile("tbeverything", kHeader + c.row);
            // Without this a row that compiles by mistake would pass silently.
            ADD_FAILURE() << "no error for " << c.row;
        } catch (const tablegen::InputError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// The bytes are built by hand because the compiler already refuses a repeated key. The writes must
// follow the field order of the record: Id, Name, Ratio, On, the lists and then Weights.
TEST(EveryKind, AGeneratedMapFieldFailsOnADuplicateKey) {
    tablegen::ByteWriter w;
    w.WriteInt(1);  // one record
    w.WriteInt(1);
    w.WriteString("n");
    w.WriteFloat(0);
    w.WriteBool(false);
    // Zero counts for Ints, Names and Flags.
    for (int list = 0; list < 3; ++list) w.WriteInt(0);
    w.WriteInt(2);  // Weights: 4 -> 1 and 4 -> 2
    for (int v : {4, 1, 4, 2}) w.WriteInt(v);
    cfg::ByteBuf buf(w.Bytes());
    EXPECT_THROW(cfgtest::TbEverything{buf}, cfg::SerializationException);
}

}  // namespace
