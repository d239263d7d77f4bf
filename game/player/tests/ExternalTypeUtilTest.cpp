#include "player/ExternalTypeUtil.h"

#include <gtest/gtest.h>

namespace {

// Distinct values in every component, so a swapped or dropped field shows.
TEST(ExternalTypeUtilTest, TableValuesKeepEveryComponentInItsPlace) {
    EXPECT_EQ(ExternalTypeUtil::NewVector2(cfg::vec2{1.5f, -2.f}), engine::Vec2(1.5f, -2.f));
    EXPECT_EQ(ExternalTypeUtil::NewVector3(cfg::vec3{1.5f, -2.f, 7.25f}), engine::Vec3(1.5f, -2.f, 7.25f));
    EXPECT_EQ(ExternalTypeUtil::NewVector4(cfg::vec4{1.5f, -2.f, 7.25f, 0.5f}), engine::Vec4(1.5f, -2.f, 7.25f, 0.5f));
    const Bag::ItemData item = ExternalTypeUtil::NewItemData(cfg::ItemData{2, 40});
    EXPECT_EQ(item.Id, 2);
    EXPECT_EQ(item.Count, 40);
}

}  // namespace
