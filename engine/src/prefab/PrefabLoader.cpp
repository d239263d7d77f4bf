// The layout loader: JSON text to a template tree. Component fields are read by the readers
// registered for their types (one file per family); this file reads objects and rectangles.
#include "engine/prefab/Prefab.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "LayoutBuild.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"

namespace engine {

using json = nlohmann::json;

Prefab::~Prefab() = default;

GameObject& Prefab::Instantiate(GameObject* parent) const {
    return Context::Current().Get<World>().Clone(*root_, parent);
}

namespace {

Vec2 AnchorPreset(const LayoutFields& f, const std::string& name, const std::string& at, Vec2& max) {
    static const std::map<std::string, std::pair<Vec2, Vec2>> presets = {
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}}, {"bottom", {{0.5f, 0}, {0.5f, 0}}},
        {"left", {{0, 0.5f}, {0, 0.5f}}}, {"right", {{1, 0.5f}, {1, 0.5f}}}, {"top-left", {{0, 1}, {0, 1}}},
        {"top-right", {{1, 1}, {1, 1}}}, {"bottom-left", {{0, 0}, {0, 0}}}, {"bottom-right", {{1, 0}, {1, 0}}},
        {"stretch", {{0, 0}, {1, 1}}}, {"stretch-top", {{0, 1}, {1, 1}}}, {"stretch-middle", {{0, 0.5f}, {1, 0.5f}}},
        {"stretch-bottom", {{0, 0}, {1, 0}}}, {"stretch-left", {{0, 0}, {0, 1}}}, {"stretch-center", {{0.5f, 0}, {0.5f, 1}}},
        {"stretch-right", {{1, 0}, {1, 1}}}};
    auto it = presets.find(name);
    if (it == presets.end()) f.Fail(at, "unknown anchor preset \"" + name + "\"");
    max = it->second.second;
    return it->second.first;
}

void ReadRect(LayoutFields& f, GameObject& o) {
    RectTransform& rt = o.Rect();
    if (f.Has("anchors")) {
        std::string preset;
        f.String("anchors", preset);
        Vec2 max;
        Vec2 min = AnchorPreset(f, preset, f.At("anchors"), max);
        rt.SetAnchors(min, max);
        // A stretched rectangle fills its span unless a size is given.
        Vec2 sd = rt.SizeDelta();
        if (max.x != min.x) sd.x = 0;
        if (max.y != min.y) sd.y = 0;
        rt.SetSizeDelta(sd);
    }
    Vec2 v;
    if (f.Has("anchorMin")) f.Vector("anchorMin", v), rt.SetAnchorMin(v);
    if (f.Has("anchorMax")) f.Vector("anchorMax", v), rt.SetAnchorMax(v);
    if (f.Has("pivot")) f.Vector("pivot", v), rt.SetPivot(v);
    if (f.Has("size")) f.Vector("size", v), rt.SetSizeDelta(v);
    if (f.Has("pos")) f.Vector("pos", v), rt.SetAnchoredPosition(v);
    if (f.Has("offsetMin")) f.Vector("offsetMin", v), rt.SetOffsetMin(v);
    if (f.Has("offsetMax")) f.Vector("offsetMax", v), rt.SetOffsetMax(v);
    std::vector<float> vals;
    if (f.Floats("rotation", vals)) {
        if (vals.size() == 1) rt.SetRotationZ(vals[0]);
        else if (vals.size() == 3) rt.SetLocalEulerAngles({vals[0], vals[1], vals[2]});
        else f.FailAt("rotation", "degrees about z or [x, y, z] expected");
    }
    if (f.Floats("scale", vals)) {
        if (vals.size() == 1) rt.SetLocalScale({vals[0], vals[0], 1});
        else if (vals.size() == 2) rt.SetLocalScale({vals[0], vals[1], 1});
        else if (vals.size() == 3) rt.SetLocalScale({vals[0], vals[1], vals[2]});
        else f.FailAt("scale", "a number, [x, y] or [x, y, z] expected");
    }
}

void ReadComponent(LayoutFields& cf, GameObject& o) {
    if (!cf.Has("type")) cf.FailAt("type", "a component needs a \"type\"");
    std::string type;
    cf.String("type", type);
    const ComponentReader* reader = ComponentRegistry::Find(type);
    if (!reader) cf.FailAt("type", "unknown component type \"" + type + "\"");
    bool enabled = true;
    cf.Bool("enabled", enabled);
    size_t before = o.Components().size();
    (*reader)(o, cf);
    if (!enabled && o.Components().size() > before) o.Components().back()->SetEnabled(false);
}

void ReadNode(LayoutFields& f, GameObject& o, int depth);

void ReadChild(LayoutFields& cf, GameObject& parent, int depth) {
    LayoutBuild& b = cf.Build();
    GameObject* child = nullptr;
    if (cf.Has("prefab")) {
        std::string path;
        cf.String("prefab", path);
        std::string error;
        auto nested = b.loader->Load(path, &error);
        if (!nested) cf.FailAt("prefab", error);
        child = &Context::Current().Get<World>().Clone(nested->Root(), &parent);
    } else {
        std::string name;
        if (cf.Has("name")) cf.String("name", name);
        if (name.empty()) cf.FailAt("name", "an object needs a name");
        child = &parent.CreateChild(name);
    }
    ReadNode(cf, *child, depth + 1);
}

void ReadNode(LayoutFields& f, GameObject& o, int depth) {
    if (depth > 64) f.Fail(f.Pointer(), "objects nested too deep");
    std::string ignored;
    f.String("prefab", ignored);
    std::string name = o.Name();
    f.String("name", name);
    if (name.empty()) f.FailAt("name", "an object needs a name");
    if (name.find('/') != std::string::npos) f.FailAt("name", "a name cannot hold '/'");
    o.SetName(name);
    bool active = o.ActiveSelf();
    f.Bool("active", active);
    o.SetActive(active);
    int layer = o.Layer();
    f.Int("layer", layer);
    o.SetLayer(layer);
    f.Nested("rect", [&o](LayoutFields& rf) { ReadRect(rf, o); });
    f.List("components", [&o](LayoutFields& cf, size_t) { ReadComponent(cf, o); });
    f.List("children", [&o, depth](LayoutFields& cf, size_t) { ReadChild(cf, o, depth); });
}

}  // namespace

PrefabLoader::PrefabLoader() {
    Context::Current().Get<World>();
    Context::Current().Get<AssetStore>();
}
PrefabLoader::~PrefabLoader() = default;

std::vector<std::string> PrefabLoader::ComponentTypes() { return ComponentRegistry::Types(); }

std::shared_ptr<const Prefab> PrefabLoader::Parse(const std::string& text, const std::string& file, std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": not valid JSON (byte " + std::to_string(e.byte) + "): " + e.what();
        return nullptr;
    } catch (const json::exception& e) {
        // Numbers beyond a double and the like.
        error = file + ": not valid JSON: " + e.what();
        return nullptr;
    }
    std::shared_ptr<Prefab> prefab(new Prefab);
    prefab->path_ = file;
    std::string stem = file.substr(file.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    prefab->root_ = Context::Current().Get<World>().CreateTemplate(stem.empty() ? "Root" : stem);
    LayoutBuild b;
    b.file = file;
    b.loader = this;
    try {
        if (!j.is_object()) throw LayoutError{"/", "a layout is a JSON object"};
        if (j.contains("prefab")) throw LayoutError{"/prefab", "the root cannot be a nested layout"};
        LayoutFields root(b, j, "");
        ReadNode(root, *prefab->root_, 0);
        root.Done();
        for (LayoutBuild::Ref& r : b.refs) {
            GameObject* target = r.path.empty() || r.path == "." ? prefab->root_.get() : prefab->root_->Find(r.path);
            if (!target) throw LayoutError{r.pointer, "no object at \"" + r.path + "\""};
            std::string problem = r.set(target);
            if (!problem.empty()) throw LayoutError{r.pointer, "\"" + r.path + "\": " + problem};
        }
    } catch (const LayoutError& f) {
        error = file + ": " + f.pointer + ": " + f.message;
        return nullptr;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
    return prefab;
}

std::shared_ptr<const Prefab> PrefabLoader::LoadNested(const std::string& path, std::string& error) {
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        error = path + ": includes itself";
        return nullptr;
    }
    if (loading_.size() > 16) {
        error = path + ": layouts nested too deep";
        return nullptr;
    }
    auto bytes = Context::Current().Get<AssetStore>().Source().Read(path);
    if (!bytes) {
        error = path + ": layout not found";
        return nullptr;
    }
    loading_.push_back(path);
    auto p = Parse(std::string(bytes->begin(), bytes->end()), path, error);
    loading_.pop_back();
    return p;
}

std::shared_ptr<const Prefab> PrefabLoader::Load(const std::string& path, std::string* errorOut) {
    if (auto live = cache_[path].lock()) return live;
    std::string error;
    auto p = LoadNested(path, error);
    if (!p) {
        if (loading_.empty()) Log::Error(error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    cache_[path] = p;
    return p;
}

GameObject* PrefabLoader::Instantiate(const std::string& path, GameObject* parent) {
    auto p = Load(path);
    return p ? &p->Instantiate(parent) : nullptr;
}

}  // namespace engine
