/*
 * Builds cfg::Tables from byte vectors written by hand and checks the load order, lookups,
 * failures and decoding by table name. LoaderOf stands in for disk access: Tables asks it for each
 * file by name and decodes the ByteBuf it gets back. A test therefore spells out only the tables
 * it cares about.
 */
#include "cfg/Tables.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every table empty except the ones given.
cfg::Tables::Loader LoaderOf(std::map<std::string, Bytes> files, std::vector<std::string>* calls = nullptr) {
    // The lambda owns the byte map but only borrows calls, so that vector must outlive the build.
    // A name not in the map gets the single byte 0x00, a record count of zero.
    return [files = std::move(files), calls](const std::string& file) {
        if (calls) calls->push_back(file);
        auto it = files.find(file);
        return cfg::ByteBuf(it == files.end() ? Bytes{0x00} : it->second);
    };
}

// Two items (ids 1 and 2) with names "a" and "b", empty description and icon.
const Bytes kTwoItems = {0x02, 0x01, 0x01, 'a', 0x00, 0x00, 0x02, 0x01, 'b', 0x00, 0x00};

TEST(Tables, BuildsEveryTableInOrderFromTheLoader) {
    std::vector<std::string> calls;
    cfg::Tables tables(LoaderOf({}, &calls));
    const std::vector<std::string> order = {"tbquestionconfig", "tbeffect",      "tbitem",
                                            "tblanguage",       "tblevelconfig", "tbloadingtips",
                                            "tbprayquestion",   "tbsound",       "tbtheway"};
    EXPECT_EQ(calls, order);
    EXPECT_EQ(cfg::Tables::TableFiles(), order);
    EXPECT_TRUE(tables.TbQuestionConfig().DataList().empty());
    EXPECT_TRUE(tables.TbSound().DataMap().empty());
}

TEST(Tables, GetFailsOnAMissingKeyWhereGetOrDefaultGivesNone) {
    // The tblanguage bytes read as one record: 0x02 and "ok" are the key, 0x03 and three UTF-8
    // bytes are Ch, 0x04 and "Good" are En.
    cfg::Tables tables(LoaderOf({{"tbitem", kTwoItems},
                                 {"tblanguage", {0x01, 0x02, 'o', 'k', 0x03, 0xE5, 0xA5, 0xBD, 0x04, 'G', 'o', 'o', 'd'}}}));
    const auto& items = tables.TbItem();
    ASSERT_EQ(items.DataList().size(), 2u);
    EXPECT_EQ(items.DataList()[0].Name, "a");
    EXPECT_EQ(items.Get(2).Name, "b");
    EXPECT_EQ(items[1].Name, "a");
    // Comparing addresses shows that the lookup points into DataList rather than at a copy.
    EXPECT_EQ(items.GetOrDefault(2), &items.DataList()[1]);
    EXPECT_EQ(items.GetOrDefault(3), nullptr);
    EXPECT_THROW(items.Get(3), std::out_of_range);
    EXPECT_THROW(items[3], std::out_of_range);

    const auto& lan = tables.TbLanguage();
    EXPECT_EQ(lan.Get("ok").En, "Good");
    EXPECT_EQ(lan.Get("ok").Ch, "\xE5\xA5\xBD");
    EXPECT_EQ(lan.GetOrDefault("missing"), nullptr);
}

TEST(Tables, ABadTableFailsTheWholeBuild) {
    const std::map<std::string, Bytes> bad[] = {
        {{"tbitem", {0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}}},  // id 1 twice
        {{"tbitem", {0x03, 0x01, 0x00, 0x00, 0x00}}},                           // 3 records, 1 present
        {{"tbsound", {0x7F, 0x01}}},                                            // count beyond the bytes
        {{"tbtheway", {}}},                                                     // no count at all
    };
    for (const auto& files : bad) EXPECT_THROW(cfg::Tables{LoaderOf(files)}, cfg::SerializationException);

    // An exception thrown by the loader itself must also leave the constructor, here on the fourth
    // table, after three have loaded.
    auto missing = [](const std::string& file) -> cfg::ByteBuf {
        if (file == "tblanguage") throw std::runtime_error("no table file tblanguage");
        return cfg::ByteBuf(Bytes{0x00});
    };
    EXPECT_THROW(cfg::Tables{missing}, std::runtime_error);
}

TEST(Tables, DecodeTableNamesTablesByFile) {
    cfg::ByteBuf items(kTwoItems);
    EXPECT_EQ(cfg::Tables::DecodeTable("tbitem", items), 2u);
    // The count 0x00 ends decoding at once, so 0xFF is never read as a record.
    cfg::ByteBuf empty(Bytes{0x00, 0xFF});  // bytes after the last record are ignored
    EXPECT_EQ(cfg::Tables::DecodeTable("tbquestionconfig", empty), 0u);
    cfg::ByteBuf any(Bytes{0x00});
    EXPECT_THROW(cfg::Tables::DecodeTable("tbnothing", any), std::invalid_argument);
}

}  // namespace
