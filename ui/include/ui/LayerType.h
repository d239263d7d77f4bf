/*
 * Defines the panel layers and constexpr helpers that list them, name them and give their sorting
 * base.
 */
#pragma once
// The eight fixed layers a panel is drawn on; a layer's sorting base is its value × 1000.
#include <array>
#include <string_view>

namespace ui {

// The values index the name table in LayerTypeName, so they must run from 0 without gaps and match
// its order and kLayerCount.
enum class LayerType : int {
    MainLayer = 0,
    RootLayer = 1,
    PopupLayer = 2,
    InfoLayer = 3,
    GuideLayer = 4,
    MsgBoxLayer = 5,
    LoadingLayer = 6,
    TopLayer = 7,
};

inline constexpr int kLayerCount = 8;

inline constexpr std::array<LayerType, kLayerCount> AllLayers() {
    return {LayerType::MainLayer,   LayerType::RootLayer,   LayerType::PopupLayer,   LayerType::InfoLayer,
            LayerType::GuideLayer,  LayerType::MsgBoxLayer, LayerType::LoadingLayer, LayerType::TopLayer};
}

inline constexpr std::string_view LayerTypeName(LayerType t) {
    constexpr std::array<std::string_view, kLayerCount> names = {"MainLayer",   "RootLayer",   "PopupLayer",
                                                                 "InfoLayer",   "GuideLayer",  "MsgBoxLayer",
                                                                 "LoadingLayer", "TopLayer"};
    int i = static_cast<int>(t);
    // A number cast from outside 0 to 7 gets an empty view instead of an out-of-range read.
    return i >= 0 && i < kLayerCount ? names[i] : std::string_view{};
}

inline constexpr int SortingBase(LayerType t) { return static_cast<int>(t) * 1000; }

}  // namespace ui
