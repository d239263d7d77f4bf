/*
 * Builds the headless UI that a test runs in, and turns panel paths into objects and touches. The
 * constructor makes the clock virtual, creates the game manager and puts in the test's own asset
 * source, sound player and layout loader before the panel manager is initialized. Layouts are read
 * by bare file name from the test folder, and pictures come from memory before the source tree.
 * Time then moves as a test runs frames through Frames or Seconds.
 */
#include "UiTestSupport.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"
#include "frame/GameManager.h"

namespace uitest {
namespace {

// The source tree, plus pictures added by the test.
class TestSource : public engine::AssetSource {
public:
    explicit TestSource(std::string root) : folder_(std::move(root)) {}
    std::optional<engine::Bytes> Read(const std::string& path) override {
        // Memory is asked first, so an added picture wins over a file of the same path.
        if (auto it = extra.find(path); it != extra.end()) return it->second;
        return folder_.Read(path);
    }
    bool Exists(const std::string& path) override { return extra.count(path) || folder_.Exists(path); }
    std::map<std::string, engine::Bytes> extra;

private:
    engine::FolderAssetSource folder_;
};

std::string ReadLayoutText(const std::string& assetPath) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
    std::string name = assetPath.substr(assetPath.rfind('/') + 1);
    std::ifstream in(engine::AssetStore::FindSourceRoot() + "/tests/ui/layouts/" + name);
    // A missing file and an empty one both end as empty text, which the layout loader answers with
    // a null prefab.
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

CallLog& Calls() { return engine::Context::Current().Get<CallLog>(); }

// Members are built in declaration order, so ctx already exists when EventSystem::Current() is
// asked for.
UiTest::UiTest() : input(engine::EventSystem::Current()) {
    ctx.GetClock().SetVirtual(true);
    frame::GameManager::Create({});
    ctx.Get<engine::AssetStore>().SetSource(std::make_unique<TestSource>(engine::AssetStore::FindSourceRoot()));
    ui::UIFeedback::SetSoundPlayer([this](const std::string& id) { sounds_.push_back(id); });
    // Test layouts live beside the tests, under the names the panels ask for.
    ui::UIMgr::SetLayoutLoader([](const std::string& path, ui::LayoutDone done) {
        std::string text = ReadLayoutText(path);
        if (text.empty()) return done(nullptr);
        std::string error;
        // done is called on each path. A layout that fails to parse also fails the test here,
        // while a missing one only yields null and leaves the verdict to the caller.
        auto prefab = engine::Context::Current().Get<engine::PrefabLoader>().Parse(text, path, error);
        if (!prefab) ADD_FAILURE() << error;
        done(prefab);
    });
    ui::UIMgr::Initialize();
}

UiTest::~UiTest() = default;

void UiTest::Frames(int n, double dt) { ctx.Frame().RunFrames(n, dt); }

// The added half rounds to the nearest frame: 0.3 s at 1/60 gives 18 frames even if the division
// lands just under 18, where plain truncation would give 17.
void UiTest::Seconds(double s, double dt) { Frames(static_cast<int>(s / dt + 0.5), dt); }

// The part before the first slash names the panel and the rest is a path below its root.
// "OverlayPanel/List" looks for List in OverlayPanel, and a name alone gives the panel's own
// object.
engine::GameObject* UiTest::Find(const std::string& panelPath) {
    auto slash = panelPath.find('/');
    ui::UIPanel* panel = ui::UIMgr::GetPanelByName(panelPath.substr(0, slash));
    if (!panel || !panel->gameObject()) return nullptr;
    if (slash == std::string::npos) return panel->gameObject();
    return panel->gameObject()->Find(panelPath.substr(slash + 1));
}

engine::Vec2 UiTest::Centre(const std::string& panelPath) {
    engine::GameObject* o = Find(panelPath);
    // An ASSERT cannot be used in a function that returns a value, so a missing object is recorded
    // as a failure and the zero vector is returned.
    EXPECT_NE(o, nullptr) << panelPath;
    return o ? o->Rect().LocalToWorld(o->Rect().LocalRect().Center()) : engine::Vec2{};
}

bool UiTest::Tap(const std::string& panelPath, int pointerId) {
    engine::GameObject* o = Find(panelPath);
    if (!o) return false;
    // The touch goes to whatever lies at that point. A true result means that the object was
    // found, not that it received the tap.
    input.Tap(Centre(panelPath), pointerId);
    return true;
}

void UiTest::AddPicture(const std::string& path, int w, int h) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                      std::to_string(h) + "\"><rect width=\"100%\" height=\"100%\" fill=\"#336699\"/></svg>";
    // The cast holds only while the source set in the constructor is still in place.
    auto& source = static_cast<TestSource&>(ctx.Get<engine::AssetStore>().Source());
    source.extra[path] = engine::Bytes(svg.begin(), svg.end());
}

}  // namespace uitest
