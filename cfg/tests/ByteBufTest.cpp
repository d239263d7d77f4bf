#include "cfg/ByteBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "cfg/LevelConfig.h"
#include "cfg/vec2.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct IntCase {
    int64_t value;
    Bytes bytes;
};

TEST(ByteBuf, ReadsEveryCompactIntForm) {
    const std::vector<IntCase> cases = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x80, 0x80}},
        {0x3FFF, {0xBF, 0xFF}},
        {0x4000, {0xC0, 0x40, 0x00}},
        {0x1FFFFF, {0xDF, 0xFF, 0xFF}},
        {0x200000, {0xE0, 0x20, 0x00, 0x00}},
        {(1 << 28) - 1, {0xEF, 0xFF, 0xFF, 0xFF}},
        {1 << 28, {0xF0, 0x10, 0x00, 0x00, 0x00}},
        {-1, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {std::numeric_limits<int32_t>::min(), {0xF0, 0x80, 0x00, 0x00, 0x00}},
        {5, {0x80, 0x05}},                    // a longer form than needed
        {7, {0xFF, 0x00, 0x00, 0x00, 0x07}},  // the low bits of the first byte are ignored
    };
    for (const auto& c : cases) {
        cfg::ByteBuf buf(c.bytes);
        EXPECT_EQ(buf.ReadInt(), c.value) << "value " << c.value;
        EXPECT_EQ(buf.Size(), 0) << "value " << c.value;
        cfg::ByteBuf asUint(c.bytes);
        EXPECT_EQ(asUint.ReadUint(), static_cast<uint32_t>(c.value));
        cfg::ByteBuf asSize(c.bytes);
        EXPECT_EQ(asSize.ReadSize(), static_cast<int32_t>(c.value));
    }
}

TEST(ByteBuf, EveryShortReadFailsAndKeepsItsPosition) {
    const std::vector<Bytes> cut = {
        {}, {0x80}, {0xC0, 0x40}, {0xE0, 0x20, 0x00}, {0xF0, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& bytes : cut) {
        cfg::ByteBuf buf(bytes);
        EXPECT_THROW(buf.ReadInt(), cfg::SerializationException) << bytes.size() << " bytes";
        EXPECT_EQ(buf.Size(), static_cast<int>(bytes.size()));
    }
    cfg::ByteBuf floats(Bytes{0x00, 0x00, 0x80});
    EXPECT_THROW(floats.ReadFloat(), cfg::SerializationException);
    cfg::ByteBuf bools(Bytes{});
    EXPECT_THROW(bools.ReadBool(), cfg::SerializationException);
    cfg::ByteBuf text(Bytes{0x03, 'a', 'b'});
    EXPECT_THROW(text.ReadString(), cfg::SerializationException);
}

TEST(ByteBuf, ReadsFloatsBoolsAndStrings) {
    cfg::ByteBuf buf(Bytes{0x00, 0x00, 0x80, 0x3F,  // 1.0f, least significant byte first
                           0x00, 0x00, 0xC0, 0xBF,  // -1.5f
                           0x00, 0x02,              // false, true (any non-zero byte)
                           0x00,                    // the empty string
                           0xF0, 0xFF, 0xFF, 0xFF, 0xFF,  // a negative size: empty, no text bytes
                           0x03, 'a', 0xC3, 0xA9});       // "aé"
    EXPECT_EQ(buf.ReadFloat(), 1.0f);
    EXPECT_EQ(buf.ReadFloat(), -1.5f);
    EXPECT_FALSE(buf.ReadBool());
    EXPECT_TRUE(buf.ReadBool());
    EXPECT_EQ(buf.ReadString(), "");
    EXPECT_EQ(buf.ReadString(), "");
    EXPECT_EQ(buf.ReadString(), "a\xC3\xA9");
    EXPECT_EQ(buf.Size(), 0);
}

TEST(ByteBuf, ListAndMapCountsAreLimitedToTheBytesLeft) {
    struct Case {
        Bytes bytes;
        int32_t count;
    };
    const std::vector<Case> cases = {
        {{0x05, 0x01, 0x02}, 2},                        // count 5, two bytes left
        {{0xF0, 0x7F, 0xFF, 0xFF, 0xFF}, 0},            // INT32_MAX, nothing left
        {{0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0},      // negative count
        {{0x02, 0x01, 0x02, 0x03}, 2},                  // the stored count when it fits
    };
    for (const auto& c : cases) {
        cfg::ByteBuf buf(c.bytes);
        EXPECT_EQ(buf.ReadListCount(), c.count);
    }
}

TEST(ByteBuf, MapsReadPairsAndFailOnADuplicateKey) {
    cfg::ByteBuf ok(Bytes{0x02, 0x01, 0x0A, 0x02, 0x14});
    auto map = ok.ReadIntIntMap();
    EXPECT_EQ(map, (std::unordered_map<int32_t, int32_t>{{1, 10}, {2, 20}}));

    cfg::ByteBuf twice(Bytes{0x02, 0x01, 0x0A, 0x01, 0x14});
    EXPECT_THROW(twice.ReadIntIntMap(), cfg::SerializationException);

    // A count of 100 over 3 bytes reads one pair and fails on the second.
    cfg::ByteBuf shortMap(Bytes{0x64, 0x01, 0x0A, 0x02});
    EXPECT_THROW(shortMap.ReadIntIntMap(), cfg::SerializationException);
}

TEST(ByteBuf, RecordsReadTheirFieldsInFileOrder) {
    // LevelConfig: Id, QuizNum, BoxImgIdx, CardMulti, CardRate, Gold.
    cfg::ByteBuf buf(Bytes{0x81, 0x2C, 0x03, 0x01, 0x02, 0x02, 0x03, 0x02, 0x32, 0x1E, 0x00, 0xFF});
    auto level = cfg::LevelConfig::DeserializeLevelConfig(buf);
    EXPECT_EQ(level.Id, 300);
    EXPECT_EQ(level.QuizNum, 3);
    EXPECT_EQ(level.BoxImgIdx, 1);
    EXPECT_EQ(level.CardMulti, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(level.CardRate, (std::vector<int32_t>{50, 30}));
    EXPECT_EQ(level.Gold, 0);
    EXPECT_EQ(buf.Size(), 1);  // bytes after the record stay unread

    cfg::ByteBuf vec(Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40});
    auto v = cfg::vec2::Deserializevec2(vec);
    EXPECT_EQ(v.X, 1.0f);
    EXPECT_EQ(v.Y, 2.0f);
}

TEST(ByteBuf, AListCountBeyondTheBytesLeftFailsOnTheMissingElement) {
    // CardMulti claims 100 entries; the three bytes left are read as entries and CardRate is missing.
    cfg::ByteBuf buf(Bytes{0x01, 0x03, 0x01, 0x64, 0x01, 0x02, 0x03});
    EXPECT_THROW(cfg::LevelConfig::DeserializeLevelConfig(buf), cfg::SerializationException);
}

}  // namespace
