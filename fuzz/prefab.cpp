// Fuzzes the layout parser: any bytes must give a layout or a clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"

namespace {
// Nested layouts resolve against nothing: the parser alone is under test.
class NoFiles : public engine::AssetSource {
public:
    std::optional<engine::Bytes> Read(const std::string&) override { return std::nullopt; }
    bool Exists(const std::string&) override { return false; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Context* ctx = [] {
        auto* c = new engine::Context;
        engine::Log::SetEnabled(false);
        c->Get<engine::AssetStore>().SetSource(std::make_unique<NoFiles>());
        return c;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto prefab = ctx->Get<engine::PrefabLoader>().Parse(text, "fuzz.prefab", error);
    if (prefab) {
        engine::GameObject& copy = prefab->Instantiate(nullptr);
        ctx->Get<engine::World>().DestroyImmediate(copy);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    return 0;
}
