// Every shipped layout loads, and every registered screen binds every widget it looks up: a
// misspelt or re-kinded widget fails here with the screen, the widget and the layout path.
#include <gmock/gmock.h>

#include <filesystem>
#include <random>

#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/DataFolder.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/Text.h"
#include "frame/BaseUtil.h"
#include "frame/GameManager.h"
#include "ui/BindingCheck.h"
#include "ui/UIBehaviour.h"
#include "ui/UIMgr.h"

namespace {

// The game's content as the game reads it: the source tree, the built tables and package.
class Shipped {
public:
    // The order matters: the data folder and the virtual clock are set before the game manager is
    // created, and the content locations before ResMgr starts. The tables load only once the
    // package is open, and the UI comes last because the screens read that content.
    Shipped()
        : dir_(std::filesystem::temp_directory_path() / ("lamplight-bindings-" + std::to_string(std::random_device{}()))) {
        ctx_.Get<engine::platform::DataFolder>().SetPath(dir_.string());
        ctx_.GetClock().SetVirtual(true);
        frame::GameManager::Create({frame::BaseUtil::Environment::Develop, 1, false});
        content::ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), LAMPLIGHT_TEST_TABLES_DIR,
                                       LAMPLIGHT_TEST_PACKAGE_DIR});
        bool built = false;
        content::ResMgr::Initialize([&built] {
            frame::BaseUtil::StartCoroutine(
                content::ResMgr::LoadAllLubanConfig([&built] { built = content::CfgMgr::Initialize(); }));
        });
        // The loading runs as coroutines and needs frames to advance. Thirty frames are half a
        // second on the virtual clock.
        for (int i = 0; i < 30 && !built; ++i) ctx_.Frame().RunFrames(1, 1.0 / 60);
        // ADD_FAILURE, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        if (!built) ADD_FAILURE() << "the content package did not open";
        ui::UIMgr::Initialize();
    }
    ~Shipped() {
        std::error_code ec;
        // The overload with an error code reports a failed removal instead of throwing out of a
        // destructor.
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
    engine::Context ctx_;
};

// Gives paths relative to the source root with forward slashes, the form in which they are handed
// to the prefab loader. A missing or unreadable folder ends the walk without throwing, so a caller
// has to check for an empty list.
std::vector<std::string> PanelLayouts() {
    std::vector<std::string> out;
    const std::filesystem::path root = engine::AssetStore::FindSourceRoot();
    const std::filesystem::path folder = root / ui::UIMgr::kPanelFolder;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".prefab")
            out.push_back(std::filesystem::relative(it->path(), root).generic_string());
    // Directory order is unspecified; sorting keeps the order of failures the same between
    // machines.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShippedLayouts, EveryLayoutUnderThePanelFolderLoadsAndBinds) {
    Shipped shipped;
    auto layouts = PanelLayouts();
    ASSERT_FALSE(layouts.empty()) << "no layouts under " << ui::UIMgr::kPanelFolder;
    for (const auto& path : layouts) {
        // A new capture for each layout, so an error line is charged to the path that caused it.
        engine::LogCapture log;
        engine::GameObject* go = engine::Context::Current().Get<engine::PrefabLoader>().Instantiate(path, ui::UIMgr::UIRoot());
        EXPECT_NE(go, nullptr) << path << " does not load";
        if (go) {
            // Init is where a behaviour looks up its widgets. A layout without one only has to
            // load.
            if (auto* b = ui::UIBehaviour::Of(*go)) b->Init();
            // Removed at once, so the next layout does not load beside this one under the shared
            // root.
            engine::Context::Current().Get<engine::World>().DestroyImmediate(*go);
        }
        for (const auto& line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << path << ": " << line.text;
    }
}

// Every title on a panel's ribbon reads as the house's panel title: white over the Night outline
// (a gold-dark outline made white titles read gold on the blue ribbon).
TEST(ShippedLayouts, EveryRibbonTitleHasTheNightOutline) {
    Shipped shipped;
    const engine::Color night = *engine::Color::FromHtml("#0E1F3D");
    int titles = 0;
    for (const auto& path : PanelLayouts()) {
        engine::LogCapture quiet;
        engine::GameObject* go = engine::Context::Current().Get<engine::PrefabLoader>().Instantiate(path, ui::UIMgr::UIRoot());
        if (!go) continue;  // the load is the test above's
        std::vector<engine::Image*> images;
        go->GetComponentsInChildren(images, true);
        for (const engine::Image* ribbon : images) {
            const std::string& sprite = ribbon->SpritePath();
            // Ribbons are known by their sprite's name alone; either of the two counts, and other
            // images are passed over.
            if (sprite.find("imgPanelTitle") == std::string::npos && sprite.find("imgAdFreeTitle") == std::string::npos) continue;
            std::vector<engine::Text*> texts;
            ribbon->gameObject().GetComponentsInChildren(texts, true);
            for (const engine::Text* t : texts) {
                ++titles;
                const std::string where = path + ": " + t->gameObject().Name();
                EXPECT_EQ(t->Preset(), engine::MaterialPreset::Outline) << where;
                EXPECT_EQ(t->effectColor, night) << where;
                EXPECT_EQ(t->EffectiveColor(), engine::Color::White()) << where;
            }
        }
        engine::Context::Current().Get<engine::World>().DestroyImmediate(*go);
    }
    // Guards against an empty pass: if the sprites were renamed, no ribbon would match and the
    // checks above would not run at all.
    EXPECT_GT(titles, 10) << "the ribbons' titles were not found";
}

class ShippedScreens : public ::testing::TestWithParam<ui::BindingCheck::Entry> {};

TEST_P(ShippedScreens, FindEveryWidgetTheyBind) {
    // Each screen gets its own context and data folder, so one screen's state cannot hide or cause
    // a failure in the next.
    Shipped shipped;
    engine::LogCapture quiet;  // the lookups' own log lines; the check's answer says it all
    // The check returns its complaints, and the matcher prints them when the list is not empty.
    EXPECT_THAT(ui::BindingCheck::Check(GetParam()), ::testing::IsEmpty());
}

// GoogleTest otherwise fails a parameterised suite that ends up with no cases, as happens when no
// screen is registered.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedScreens);
// The class name becomes part of the test's name, so it must be unique among the registered
// screens and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Registered, ShippedScreens, ::testing::ValuesIn(ui::BindingCheck::Registered()),
                         [](const auto& info) { return info.param.className; });

}  // namespace

namespace ui {
// Failing cases print the screen's name.
void PrintTo(const BindingCheck::Entry& entry, std::ostream* os) { *os << entry.className; }
}  // namespace ui
